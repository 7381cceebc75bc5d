// The X screen's scale from the X resources or the environment.
#include "backends/x11/display/screen_scale.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/translation.h"

namespace os::x11 {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// A whole decimal number and nothing else; nothing for anything that is not.
std::optional<double> Number(std::string_view text) {
  // strtod needs a terminated string, which a view into the resource text does not promise, hence
  // the copy.
  const std::string s(Trim(text));
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(s.c_str(), &end);
  // The end check refuses trailing text such as "96dpi", errno catches overflow, and the last test
  // refuses "inf" and "nan", which strtod accepts.
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

ScreenScale::ScreenScale() {
  const char* forced = std::getenv("OS_DISPLAY_SCALE");
  // An empty variable counts as unset and prints no message.
  if (forced == nullptr || *forced == '\0') return;
  const std::optional<double> value = Number(forced);
  if (!value || *value < DeviceScale::kMin || *value > DeviceScale::kMax) {
    std::fprintf(stderr, tr("%s: OS_DISPLAY_SCALE must be a number from 1 to 8, not '%s'\n"),
                 program_invocation_short_name, forced);
    return;
  }
  m_forced = true;
  m_factor = *value;
}

std::optional<double> ScreenScale::XftDpi(std::string_view resources) {
  std::optional<double> dpi;
  constexpr std::string_view kName = "Xft.dpi";
  while (!resources.empty()) {
    const size_t end = resources.find('\n');
    std::string_view line = Trim(resources.substr(0, end));
    // A last line without a newline takes all that remains, so the loop ends.
    resources.remove_prefix(end == std::string_view::npos ? resources.size() : end + 1);
    if (line.substr(0, kName.size()) != kName) continue;
    line = Trim(line.substr(kName.size()));
    // The colon must follow the name, so a longer name such as "Xft.dpiX" is passed over.
    if (line.empty() || line.front() != ':') continue;
    const std::optional<double> value = Number(line.substr(1));
    // A later valid line wins; a later malformed one leaves the earlier value standing.
    if (value && *value > 0.0) dpi = value;
  }
  return dpi;
}

bool ScreenScale::FromResources(const std::optional<std::string>& resources) {
  if (m_forced) return false;
  const std::optional<double> dpi = resources ? XftDpi(*resources) : std::nullopt;
  // Without a usable Xft.dpi the scale falls back to 1, so removing the resource undoes an earlier
  // 144 / 96 = 1.5.
  const double factor = DeviceScale(dpi ? *dpi / BASE_DPI : 1.0).Factor();
  return m_factor.exchange(factor) != factor;
}

IPoint ScreenScale::Logical(IPoint device) const {
  const double factor = m_factor.load();
  // The small addition keeps a quotient that rounding left just below a whole number from losing a
  // pixel; 2561 at scale 2 still gives 1280.
  return IPoint(int(std::floor(device.x / factor + 1e-9)),
                int(std::floor(device.y / factor + 1e-9)));
}

}  // namespace os::x11
