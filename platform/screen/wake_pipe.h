// What ends a display's wait from anywhere, a signal handler included: a
// byte written into a pipe whose reading end the wait watches.
#pragma once

namespace wpl {

class WakePipe {
 public:
  WakePipe() = default;
  ~WakePipe();
  WakePipe(const WakePipe&) = delete;
  WakePipe& operator=(const WakePipe&) = delete;

  // The reading end blocks unless `nonBlockingRead`; writing never does.
  bool Open(bool nonBlockingRead);
  // Safe in a signal handler.  A full pipe already holds a wake-up.
  void Wake();
  int ReadEnd() const { return fds_[0]; }
  // Reads every wake-up there is (reading end not blocking).
  void Drain();
  // A reader blocked on the pipe sees its end.
  void CloseWriteEnd();

 private:
  int fds_[2] = {-1, -1};
};

}  // namespace wpl
