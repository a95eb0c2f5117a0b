// The COM-PORT-OPTION client on its own: bytes from a server in, data and
// answers out.
#include "serial/telnet_com_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using wpl::serial::ComSettings;
using wpl::serial::TelnetComClient;

// The casts are needed because these values do not fit a signed char, and the braced strings below
// would reject them as narrowing.
constexpr char kIac = char(255), kDont = char(254), kDo = char(253),
               kWont = char(252), kWill = char(251), kSb = char(250),
               kSe = char(240);
// The telnet option number of COM-PORT-OPTION, the one RFC 2217 defines.
constexpr char kComPort = 44;

// Frames a body as a COM-PORT subnegotiation: Sub({2, 7}) is FF FA 2C 02 07 FF F0. It escapes
// nothing, so a body that holds an IAC has to bring it doubled already.
std::string Sub(std::string body) {
  return std::string{kIac, kSb, kComPort} + body + std::string{kIac, kSe};
}

struct Output {
  std::string data, wire;
};

// Starts from an empty Output on each call, so wire holds just the replies this piece of input
// caused, without the offers from Start.
Output Feed(TelnetComClient& client, const std::string& in) {
  Output out;
  client.Receive({reinterpret_cast<const unsigned char*>(in.data()), in.size()},
                 &out.data, &out.wire);
  return out;
}

// A client whose offers the server has taken.
TelnetComClient Negotiated() {
  TelnetComClient client;
  std::string wire;
  client.Start(&wire);
  // The server accepts the port option and binary mode in both directions. Go-ahead is left
  // unanswered, and whatever the client sends during this is dropped.
  Feed(client, {kIac, kDo, kComPort, kIac, kDo, 0, kIac, kWill, 0});
  return client;
}

TEST(TelnetComClient, OffersBinaryNoGoAheadAndTheOption) {
  TelnetComClient client;
  std::string wire;
  client.Start(&wire);
  EXPECT_EQ(wire, std::string({kIac, kWill, 0, kIac, kDo, 0, kIac, kWill, 3,
                               kIac, kDo, 3, kIac, kWill, kComPort}));
}

TEST(TelnetComClient, AnswersNegotiationOnceAndRefusesWhatALineHasNoUseFor) {
  struct Case {
    const char* pszWhat;
    std::string in;
    std::string reply;
  };
  // The accepted go-ahead option is the state these cases start from. That is why a further WILL 3
  // gets no reply, while the first WONT 3 changes something and gets one DONT and the second gets
  // none. Silence on repeats keeps two ends from answering each other for ever. WILL for the port
  // option is refused because the client offers that option itself and does not want it from the
  // server.
  const Case cases[] = {
      {"answer to our own offer", {kIac, kDo, 0}, ""},
      {"echo refused", {kIac, kWill, 1}, {kIac, kDont, 1}},
      {"terminal type refused", {kIac, kDo, 24}, {kIac, kWont, 24}},
      {"the option only the client offers",
       {kIac, kWill, kComPort},
       {kIac, kDont, kComPort}},
      {"a repeated yes is not answered", {kIac, kWill, 3, kIac, kWill, 3}, ""},
      {"a no to an enabled option is acknowledged once",
       {kIac, kWont, 3, kIac, kWont, 3},
       {kIac, kDont, 3}},
  };
  for (const Case& c : cases) {
    TelnetComClient client;
    std::string wire;
    client.Start(&wire);
    Feed(client, {kIac, kWill, 3});  // the server takes our DO SGA
    EXPECT_EQ(Feed(client, c.in).wire, c.reply) << c.pszWhat;
  }
}

TEST(TelnetComClient, SettingsWaitForTheOptionAndGoOutWithIacDoubled) {
  TelnetComClient client;
  std::string wire;
  client.Start(&wire);
  // 0x0001C2FF is no real speed, but its last byte must be doubled.
  ComSettings settings{0x0001C2FF, 7, 3, 1, 1};
  // Drops the offers from Start, so that anything found here was written by Configure.
  wire.clear();
  client.Configure(settings, &wire);
  EXPECT_EQ(wire, "") << "sent before the server took the option";
  std::string reply = Feed(client, {kIac, kDo, kComPort}).wire;
  // Accepting the option releases the stored settings in a fixed order: the line-state mask, then
  // speed, data bits, parity, stop bits and flow control. The speed goes out high byte first, 00
  // 01 C2 FF, and its last byte doubled makes five bytes out of four.
  std::string expected = Sub({10, 0x1E}) +
                         Sub({1, 0, 1, char(0xC2), kIac, kIac}) + Sub({2, 7}) +
                         Sub({3, 3}) + Sub({4, 1}) + Sub({5, 1});
  EXPECT_EQ(reply, expected);
}

TEST(TelnetComClient, DataSurvivesEverySplitOfTheStream) {
  // Data with a doubled IAC, a negotiation, an answer whose value holds an
  // IAC, a NOP, and more data.
  std::string stream = std::string("ab") + kIac + kIac + "c" +
                       std::string{kIac, kWill, 1} +
                       Sub({char(101), 0, 0, 9, kIac, kIac}) + "d" +
                       std::string{kIac, char(241)} + "e" + kIac + kIac;
  const std::string data = std::string("ab") + kIac + "cde" + kIac;
  // The stream is 25 bytes long, so this makes 26 cuts, the first and last leaving one part empty.
  // A cut can fall between the two IACs of a pair or inside the subnegotiation, so the parser's
  // state has to survive from one Receive to the next. The reply to WILL 1 must still be sent
  // exactly once.
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    TelnetComClient client = Negotiated();
    Output first = Feed(client, stream.substr(0, cut));
    Output second = Feed(client, stream.substr(cut));
    EXPECT_EQ(first.data + second.data, data) << "cut at " << cut;
    EXPECT_EQ(first.wire + second.wire, std::string({kIac, kDont, 1}))
        << "cut at " << cut;
    EXPECT_TRUE(client.TakeNotes().empty()) << "cut at " << cut;
  }
}

TEST(TelnetComClient, EncodeDataDoublesOnlyIac) {
  // 0xFE is a telnet command byte too, but only after an IAC, so it passes unchanged. The three
  // 0xFF bytes become six, which turns 6 bytes into 9.
  const unsigned char data[] = {0, 0xFF, 0xFE, 0xFF, 0xFF, 'x'};
  std::string wire;
  TelnetComClient::EncodeData(data, &wire);
  EXPECT_EQ(wire, std::string({0, kIac, kIac, char(0xFE), kIac, kIac, kIac,
                               kIac, 'x'}));
}

TEST(TelnetComClient, AnswersThatDifferFromTheRequestAreNamed) {
  struct Case {
    std::string answer;
    const char* pszNote;  // nullptr: taken
  };
  // An answer carries the request's command number plus 100, so 101 answers the speed request 1.
  // Speeds are four bytes, high byte first: 09 60 is 2400 and 25 80 is 9600. Parity 1 is none and
  // 3 is even; flow control 1 is none and 3 is RTS/CTS.
  const Case cases[] = {
      {Sub({101, 0, 0, 9, 0x60}), nullptr},
      {Sub({101, 0, 0, 0x25, char(0x80)}),
       "setting not taken: speed 2400 (the server has 9600)"},
      {Sub({102, 8}), "setting not taken: 7 data bits (the server has 8)"},
      {Sub({103, 1}),
       "setting not taken: even parity (the server has no parity)"},
      {Sub({104, 2}), "setting not taken: 1 stop bits (the server has 2)"},
      {Sub({105, 3}),
       "setting not taken: no flow control (the server has RTS/CTS flow "
       "control)"},
  };
  for (const Case& c : cases) {
    TelnetComClient client = Negotiated();
    std::string wire;
    ComSettings settings{2400, 7, 3, 1, 1};
    client.Configure(settings, &wire);
    // One of the five settings is answered in each case; the others stay open and must not produce
    // a note.
    Feed(client, c.answer);
    std::vector<std::string> notes = client.TakeNotes();
    if (!c.pszNote) {
      EXPECT_TRUE(notes.empty()) << notes.front();
    } else {
      ASSERT_EQ(notes.size(), 1u) << c.pszNote;
      EXPECT_EQ(notes[0], c.pszNote);
    }
  }
}

TEST(TelnetComClient, AnswersNobodyAskedForAreNotRefusals) {
  TelnetComClient client = Negotiated();
  // No Configure came before, so 5 data bits and speed 110 have no request to differ from.
  Feed(client, Sub({102, 5}) + Sub({101, 0, 0, 0, 110}));
  EXPECT_TRUE(client.TakeNotes().empty());
}

TEST(TelnetComClient, BreakNeedsTheOptionAndItsAnswerIsChecked) {
  TelnetComClient client;
  std::string wire;
  client.Start(&wire);
  EXPECT_FALSE(client.SetBreak(true, &wire));
  // A fresh client takes the place of the one whose option was never accepted. wire must be
  // cleared as well, since it still holds that client's offers.
  client = Negotiated();
  wire.clear();
  ASSERT_TRUE(client.SetBreak(true, &wire));
  // Break shares command 5 with flow control: value 5 turns it on and 6 turns it off. The answer
  // 105 with 6 therefore contradicts the request.
  EXPECT_EQ(wire, Sub({5, 5}));
  Feed(client, Sub({105, 6}));
  std::vector<std::string> notes = client.TakeNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], "setting not taken: break on (the server has it off)");
}

// Requests sent before the first is answered: each answer is held to the
// request it answers, not to the last one sent.
TEST(TelnetComClient, RequestsInFlightAreEachHeldToTheirOwnAnswer) {
  const std::string on = Sub({105, 5}), off = Sub({105, 6});
  struct Case {
    const char* pszWhat;
    std::string answers;
    std::vector<std::string> notes;
  };
  // With 2400 and then 9600 sent, an answer of 9600 to the first is a refusal although it equals
  // the last request, and an answer of 2400 is none although it differs from it. Break off is
  // looser: an "on" in reply to it is accepted without a note.
  const Case cases[] = {
      {"break on, then off, both taken", on + off, {}},
      {"an on for each, as ser2net answers", on + on, {}},
      {"the on refused",
       off + off,
       {"setting not taken: break on (the server has it off)"}},
      {"two speeds, both taken",
       Sub({101, 0, 0, 0x09, 0x60}) + Sub({101, 0, 0, 0x25, char(0x80)}),
       {}},
      {"the first speed refused",
       Sub({101, 0, 0, 0x25, char(0x80)}) + Sub({101, 0, 0, 0x25, char(0x80)}),
       {"setting not taken: speed 2400 (the server has 9600)"}},
  };
  for (const Case& c : cases) {
    TelnetComClient client = Negotiated();
    std::string wire;
    // An answer with command 105 selects the break requests; the speed cases contain no such byte.
    if (c.answers.find(char(105)) != std::string::npos) {
      ASSERT_TRUE(client.SetBreak(true, &wire));
      ASSERT_TRUE(client.SetBreak(false, &wire));
    } else {
      // Configure sends more than the speed, and those other answers never arrive here, so a speed
      // answer has to be matched with speed requests alone.
      client.Configure(ComSettings{2400, 8, 1, 1, 1}, &wire);
      client.Configure(ComSettings{9600, 8, 1, 1, 1}, &wire);
    }
    Feed(client, c.answers);
    EXPECT_EQ(client.TakeNotes(), c.notes) << c.pszWhat;
  }
}

// The second DONT changes nothing and must not add another note. The refusal lasts, so SetBreak
// still returns false afterwards.
TEST(TelnetComClient, ARefusedOptionIsReportedOnce) {
  TelnetComClient client;
  std::string wire;
  client.Start(&wire);
  Feed(client, {kIac, kDont, kComPort});
  Feed(client, {kIac, kDont, kComPort});
  EXPECT_TRUE(client.Refused());
  EXPECT_EQ(client.TakeNotes().size(), 1u);
  EXPECT_FALSE(client.SetBreak(true, &wire));
}

TEST(TelnetComClient, LineStateFlowControlAndModemStateFromTheServer) {
  TelnetComClient client = Negotiated();
  Output out = Feed(
      client, Sub({106, 0x1E}) + Sub({107, char(0xB0)}) + Sub({108}) + "x");
  EXPECT_EQ(out.data, "x");
  EXPECT_EQ(client.TakeLineErrors(),
            CE_BREAK | CE_FRAME | CE_RXPARITY | CE_OVERRUN);
  // Taking the errors clears them, so each is reported to one caller.
  EXPECT_EQ(client.TakeLineErrors(), 0);
  EXPECT_TRUE(client.Suspended());
  Feed(client, Sub({109}));
  EXPECT_FALSE(client.Suspended());
}

TEST(TelnetComClient, AnOverlongSubnegotiationIsDroppedAndDataGoesOn) {
  TelnetComClient client = Negotiated();
  // 108 is the suspend command, so a client that acted on the beginning of the oversized body
  // would show up as suspended. The whole subnegotiation has to go, and the parser must still find
  // its end for "ok" to come through as data.
  std::string body(1, char(108));
  body += std::string(100000, 'z');
  Output out = Feed(client, Sub(body) + "ok");
  EXPECT_EQ(out.data, "ok");
  EXPECT_FALSE(client.Suspended());
}

}  // namespace
