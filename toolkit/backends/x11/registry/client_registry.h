// ClientRegistry: the window registry of an X display, bridged from EWMH. It follows the window
// manager's _NET_CLIENT_LIST on the root and the properties of every client in it
// (client_properties.h), and publishes "os/Window/" notifications for the clients a taskbar
// lists (client_view.h, listed_client.h): a registration when one comes or starts to qualify,
// an update when something a taskbar shows changes (title, desktop mask, minimized state,
// icon, activity, urgency), an unregistration when it goes or stops to qualify. The active
// window is followed on the root's _NET_ACTIVE_WINDOW. This process's own windows are
// never listed. New clients are registered in the order of the list, those there at start-up
// included.
//
// Threads: every method runs on the event reader's thread. Reads go out as requests whose
// replies a step takes once they have arrived (`afterReplies`, queued behind a reply marker:
// reply_markers.h), so nothing here waits for the server.
//
// Icons: _NET_WM_ICON when it gives one, else the icon pixmap and mask of WM_HINTS
// (icon_pixmap_fetch.h), which many older X programs give instead; without either, the icon of
// the application from the desktop entries and icon themes of the process's environment, looked
// up by the WM_CLASS instance, then the class (xdg/app_icons.h: the theme's generic application
// icon or the toolkit's own when neither has one), so that every listed window has an icon. At a
// device scale above 1 each comes with a finer picture for the device pixels it takes
// (ScaleChanged). Those
// are read whenever the hints name other ids than last read, whether or not _NET_WM_ICON is there,
// so that the pixmap icon takes over at once when _NET_WM_ICON goes; it reaches receivers as an
// update after the registration. A pixmap's content can change without notice: it is read again
// only with new ids.
//
// Costs: each client's reads are bounded (text 4 KiB, icon 1 MiB a read and MAX_ICON_RESUMES
// further reads past records that one read cannot hold, atom lists MAX_ATOMS, icon pixmap and
// mask MAX_PIXMAP_ICON_SIDE a side, so 1 MiB and 32 KiB); at most one read of a property of a
// client is in flight (a change noticed meanwhile costs a flag and reads it again once that
// read lands), and likewise one read of its icon pixmap (hints that change meanwhile are read
// once it lands, and the overtaken result is dropped); new clients are read in batches, all
// their properties requested together and published once all have landed, so that a long list
// costs a bounded amount of memory at a time. The client list is read whole, in pieces, up to
// MAX_CLIENTS ids (minimize_all.h; one line on standard error says so when a list is longer).
// A client's icon keeps at most one finer picture, of at most MAX_FINER_ICON_SIDE a side
// (256 KiB), beside the one chosen for the button.
// Memory thus grows with the number of windows listed, never with the rate of changes.
//
// A listed id that names no window costs its 4 bytes until the list lets it go: its reads find it
// gone, and it is not read again meanwhile.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "backends/x11/protocol/atoms.h"
#include "core/device_scale.h"
#include "core/message.h"
#include "images/icon_pixels.h"

namespace os::xdg {
class AppIcons;
}  // namespace os::xdg

namespace os::x11 {

class ClientRequests;
class DesktopState;
class MonitorList;
class XConnection;

class ClientRegistry {
 public:
  using Step = std::function<void()>;
  using AfterReplies = std::function<void(Step)>;
  using Clock = std::chrono::steady_clock;

  // `monitors` says on which monitor each client is: the one that holds the larger part of it.
  // `scale` gives the screen's scale, by which the rectangles that the clients' ports are told
  // become root coordinates (none: 1).
  ClientRegistry(XConnection& x, const Atoms& atoms, const DesktopState& desktop,
                 const MonitorList& monitors, AfterReplies afterReplies,
                 std::function<DeviceScale()> scale = {});
  // Closes every client's port (each client loses the icon geometry it was given) and withdraws
  // their icons; publishes nothing, since the process's display is going.
  ~ClientRegistry();
  ClientRegistry(const ClientRegistry&) = delete;
  ClientRegistry& operator=(const ClientRegistry&) = delete;

  // _NET_CLIENT_LIST changed (or is to be read for the first time).
  void ClientListChanged();
  // A PropertyNotify from a window other than the root. A change that comes within READ_PACE of
  // the last reads of changed properties waits for the end of that time, and then goes out with
  // every other change that came meanwhile: under a stream of changes the reads go out once a
  // pace, so that a client rewriting its title flat out costs a read a pace, not one a change.
  // A change after a quiet pace is read at once.
  void PropertyChanged(xcb_window_t window, xcb_atom_t atom);
  // When the reads that wait for their pace are due, if any wait.
  std::optional<Clock::time_point> PacedReadsDue() const;
  // Sends the reads that wait for their pace now: the pace is over, or a sync request must see
  // them answered.
  void SendPacedReads();
  // The current desktop changed: clients that name no desktop of their own go along.
  void DesktopChanged();
  // _NET_ACTIVE_WINDOW changed (or is to be read for the first time).
  void ActiveWindowChanged();
  // Registrations that reached no monitor are published again, in the list's order.
  void Reannounce();
  // A ConfigureNotify of a window other than the root: a client may have moved or been resized
  // (a reparenting window manager tells a client of a move with a synthetic one, as ICCCM has
  // it), so its place is read again.
  void GeometryChanged(xcb_window_t window);
  // The monitors changed: every client's monitor is worked out again.
  void MonitorsChanged();
  // The registrations that greet a late monitor: every listed client, in the list's order, each
  // counting as heard from then on.
  std::vector<Message> Greetings();
  // The display's scale is now `scale`: icons are chosen again for the device pixels a button's
  // icon takes there (client_icon.h), and published where they change.
  void ScaleChanged(DeviceScale scale);

 private:
  struct Client;
  struct Reads;

  // Reads the list on from item `offset`, then applies it.
  void ReadListFrom(uint32_t offset);
  void ApplyClientList(const std::optional<std::vector<uint32_t>>& list);
  void Forget(xcb_window_t window);
  void ReadNextBatch();
  // Sends reads of the table entries in `which` (bit i: entry i).
  Reads Request(xcb_window_t window, uint64_t serial, uint32_t which);
  void Read(xcb_window_t window, Client& client, uint32_t which);
  // Reads the entries of a client's properties that changed, now or at the pace's end.
  void ReadPaced(xcb_window_t window, Client& client, uint32_t which);
  void Landed(Reads& reads);
  // Reads the icon pixmap that the client's hints name, unless those ids were read already or a
  // read is in flight.
  void ReadIconPixmap(xcb_window_t window, Client& client);
  void IconPixmapRead(xcb_window_t window, uint64_t serial, std::shared_ptr<const IconPixels> icon);
  // Reads on in _NET_WM_ICON when its first read ended inside a record, unless that is under
  // way.
  void ResumeIcon(xcb_window_t window, Client& client);
  void Publish(xcb_window_t window, Client& client);
  void ApplyActiveWindow(xcb_window_t window);
  // Reads where the client is on the root (one read at a time, as for its properties).
  void ReadGeometry(xcb_window_t window, Client& client);

  const MonitorList& m_monitors;
  XConnection& m_x;
  const Atoms& m_atoms;
  const DesktopState& m_desktop;
  const AfterReplies m_afterReplies;
  const std::shared_ptr<ClientRequests> m_requests;
  const std::unique_ptr<os::xdg::AppIcons> m_appIcons;
  std::unordered_map<xcb_window_t, std::unique_ptr<Client>> m_clients;
  // The list as last read, without duplicates and windows that are never followed; and the same
  // ids sorted.
  std::vector<xcb_window_t> m_order;
  std::vector<xcb_window_t> m_named;
  // Followed clients whose first reads have not gone out yet, in list order.
  std::deque<xcb_window_t> m_waiting;
  // Listed ids whose reads found no such window.
  std::unordered_set<xcb_window_t> m_gone;
  int m_batchesInFlight = 0;
  // The list's pieces read so far.
  std::vector<uint32_t> m_listRead;
  bool m_listInFlight = false;
  bool m_listChangedMeanwhile = false;
  bool m_toldListTooLong = false;
  xcb_window_t m_active = XCB_WINDOW_NONE;
  bool m_activeInFlight = false;
  bool m_activeChangedMeanwhile = false;
  uint64_t m_nextSerial = 1;
  // The device pixels an icon's side takes at the display's scale (at 1: no finer pictures).
  uint32_t m_iconSide = 0;
  // When reads of changed properties last went out, and the clients (by window and serial)
  // whose changes wait for the pace's end.
  Clock::time_point m_lastPacedRead;
  std::vector<std::pair<xcb_window_t, uint64_t>> m_paced;
};

}  // namespace os::x11
