// LoadIcon and DrawIcon: icons of the program's resources and the system
// icons, in a handle table.
#include <map>
#include <string>

#include "report/report.h"
#include "res/resources.h"
#include "user/core/icon_image.h"
#include "user/core/icon_system.h"
#include "windows.h"
#include "wpl/surface.h"

namespace {

using wpl::icon::IconImage;

struct IconTable {
  std::map<HICON, IconImage> images;
  HICON next = 1;
  // The same icon loaded again gives the same handle: the system icons for
  // the run, the program's for as long as its resources stay.
  std::map<WORD, HICON> system;
  std::map<std::string, HICON> program;
  unsigned generation = 0;
};

IconTable& Table() {
  static IconTable table;
  return table;
}

HICON Add(IconImage img) {
  IconTable& t = Table();
  while (t.next == 0 || t.images.count(t.next) != 0) ++t.next;
  HICON h = t.next++;
  t.images.emplace(h, std::move(img));
  return h;
}

std::string Key(LPCSTR name) {
  if (wpl::res::IsOrdinalName(name)) return wpl::res::NameForMessages(name);
  std::string key = name;
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

// The program's icon of that name, decoded; 0 when it has none, or the
// icon is damaged (said on stderr).
HICON LoadProgramIcon(LPCSTR name) {
  IconTable& t = Table();
  if (t.generation != wpl::res::Generation()) {
    for (const auto& [key, h] : t.program) t.images.erase(h);
    t.program.clear();
    t.generation = wpl::res::Generation();
  }
  std::string key = Key(name);
  if (auto it = t.program.find(key); it != t.program.end()) return it->second;

  auto group = wpl::res::Find(RT_GROUP_ICON, name);
  if (!group) return 0;
  std::string error;
  IconImage img;
  auto id = wpl::icon::ChooseGroupEntry(*group, GetSystemMetrics(SM_CXICON),
                                        GetSystemMetrics(SM_CYICON), &error);
  if (id) {
    auto data = wpl::res::Find(RT_ICON, MAKEINTRESOURCE(*id));
    if (!data) {
      error = "its image " + std::to_string(*id) + " is missing";
    } else if (wpl::icon::DecodeIconImage(*data, &img, &error)) {
      HICON h = Add(std::move(img));
      t.program.emplace(key, h);
      return h;
    }
  }
  wpl::Report("icon %s is refused: %s", key.c_str(), error.c_str());
  return 0;
}

HICON LoadSystemIcon(LPCSTR name) {
  if (!wpl::res::IsOrdinalName(name)) return 0;
  IconTable& t = Table();
  auto id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
  if (auto it = t.system.find(id); it != t.system.end()) return it->second;
  auto img = wpl::icon::SystemIconImage(id);
  if (!img) return 0;
  HICON h = Add(std::move(*img));
  t.system.emplace(id, h);
  return h;
}

COLORREF Blend(COLORREF under, COLORREF over, unsigned alpha) {
  auto mix = [&](unsigned a, unsigned b) {
    return static_cast<BYTE>((a * (255 - alpha) + b * alpha + 127) / 255);
  };
  return RGB(mix(GetRValue(under), GetRValue(over)),
             mix(GetGValue(under), GetGValue(over)),
             mix(GetBValue(under), GetBValue(over)));
}

}  // namespace

namespace wpl::icon {

const IconImage* LoadedIconImage(HICON hIcon) {
  const IconTable& t = Table();
  auto it = t.images.find(hIcon);
  return it == t.images.end() ? nullptr : &it->second;
}

}  // namespace wpl::icon

// Every desktop runs one program, so its resources come first whatever the
// instance; the system icons answer the IDI_ ordinals it does not have.
HICON LoadIcon(HANDLE /*hInstance*/, LPCSTR lpIconName) {
  if (lpIconName == nullptr) return 0;
  HICON h = LoadProgramIcon(lpIconName);
  return h != 0 ? h : LoadSystemIcon(lpIconName);
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon) {
  const IconImage* pImg = wpl::icon::LoadedIconImage(hIcon);
  if (!pImg) return FALSE;
  const IconImage& img = *pImg;
  for (int row = 0; row < img.cy; ++row) {
    for (int col = 0; col < img.cx; ++col) {
      size_t i = static_cast<size_t>(row) * img.cx + col;
      const COLORREF color = wpl::ColorFromPixel(img.colors[i]);
      int px = x + col;
      int py = y + row;
      if (!img.alpha.empty()) {
        unsigned a = img.alpha[i];
        if (a == 255) {
          SetPixel(hDC, px, py, color);
        } else if (a != 0) {
          COLORREF under = GetPixel(hDC, px, py);
          if (under != CLR_INVALID) {
            SetPixel(hDC, px, py, Blend(under, color, a));
          }
        }
      } else if (img.mask[i] == 0) {
        SetPixel(hDC, px, py, color);
      } else if (color != 0) {
        COLORREF under = GetPixel(hDC, px, py);
        if (under != CLR_INVALID) {
          SetPixel(hDC, px, py, under ^ color);
        }
      }
    }
  }
  return TRUE;
}
