// Following the client list and the clients' properties, and publishing what changed.
#include "backends/x11/registry/client_registry.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <utility>

#include "backends/x11/protocol/monitor_list.h"
#include "backends/x11/protocol/properties.h"
#include "backends/x11/protocol/x_connection.h"
#include "backends/x11/registry/client_properties.h"
#include "backends/x11/registry/client_requests.h"
#include "backends/x11/registry/client_view.h"
#include "backends/x11/registry/desktop_state.h"
#include "backends/x11/registry/icon_pixmap_fetch.h"
#include "backends/x11/registry/icon_records_fetch.h"
#include "backends/x11/registry/listed_client.h"
#include "backends/x11/registry/minimize_all.h"
#include "platform/window_notification.h"
#include "xdg/app_icons.h"

namespace os::x11 {
namespace {

// New clients whose first reads go out together, and how many such batches may be in flight:
// the next batch goes out while the one before is still on its way, so that the first reads of
// a burst of windows keep the connection busy. With the icon's cap this bounds the replies
// waiting at a time to a few tens of MiB however long the list is.
constexpr size_t CLIENTS_PER_BATCH = 32;
constexpr int BATCHES_IN_FLIGHT = 2;
// The client list is read in pieces of this many ids, one after another, up to MAX_CLIENTS.
constexpr uint32_t CLIENT_LIST_PIECE = 16384;
// Reads of changed properties go out at most once in this time while changes keep coming: one
// frame of a 60 Hz screen, so that what a panel shows lags a stream of changes by a frame at most.
constexpr std::chrono::microseconds READ_PACE(16000);

uint32_t every_property() {
  const size_t count = client_properties().size();
  return count >= 32 ? ~0u : (1u << count) - 1;
}

}  // namespace

struct ClientRegistry::Client {
  enum class Stage {
    Waiting,  // its first reads have not gone out
    Reading,  // they are in flight
    Ready,    // its properties are known
  };
  Client(uint64_t s, uint32_t iconSide) : serial(s) { properties.icon.finerSide = iconSide; }

  // Tells this client from an earlier one of the same window that the list dropped and named
  // again while reads about the earlier one were in flight.
  const uint64_t serial;
  Stage stage = Stage::Waiting;
  ClientProperties properties;
  uint32_t inFlight = 0;  // table entries with a read in flight
  uint32_t stale = 0;     // table entries that changed after their read went out
  IconPixmaps iconRead;   // the ids that properties.pixmapIcon comes from, or is read from
  bool iconReading = false;
  bool iconResuming = false;  // _NET_WM_ICON is read on (icon_records_fetch.h)
  AnsweredAttention answered;
  uint32_t paced = 0;         // table entries that changed and wait for the pace's end
  bool pacedListed = false;   // it is in m_paced
  std::optional<Rect> frame;  // where it is on the root, once read
  bool geometryReading = false;
  bool geometryStale = false;  // it moved while its place was being read
  std::unique_ptr<ListedClient> listed;
};

// The two requests that say where a window is: its origin on the root and its size.
struct GeometryRead {
  xcb_translate_coordinates_cookie_t origin;
  xcb_get_geometry_cookie_t size;
};

struct ClientRegistry::Reads {
  xcb_window_t window;
  uint64_t serial;
  std::vector<std::pair<int, PropertyRead>> reads;  // table index, read
};

ClientRegistry::ClientRegistry(XConnection& x, const Atoms& atoms, const DesktopState& desktop,
                               const MonitorList& monitors, AfterReplies afterReplies,
                               std::function<DeviceScale()> scale)
    : m_monitors(monitors),
      m_x(x),
      m_atoms(atoms),
      m_desktop(desktop),
      m_afterReplies(std::move(afterReplies)),
      m_requests(std::make_shared<ClientRequests>(x, atoms, std::move(scale))),
      m_appIcons(xdg::AppIcons::FromEnvironment()) {}

ClientRegistry::~ClientRegistry() {
  // The ports close while the requests can still reach the server, so that no client keeps an
  // icon geometry that nobody shows any more.
  m_clients.clear();
  m_requests->Detach();
}

void ClientRegistry::ClientListChanged() {
  // One read at a time; a change noticed meanwhile is read once it lands, which sees it.
  if (m_listInFlight) {
    m_listChangedMeanwhile = true;
    return;
  }
  m_listInFlight = true;
  m_listRead.clear();
  ReadListFrom(0);
}

void ClientRegistry::ReadListFrom(uint32_t offset) {
  auto read = std::make_shared<PropertyRead>(m_x.get(), m_x.Root(), m_atoms._NET_CLIENT_LIST,
                                             XCB_ATOM_WINDOW, CLIENT_LIST_PIECE, offset);
  m_afterReplies([this, read, offset] {
    const std::optional<std::vector<uint32_t>> piece = read->Items();
    // A list that changed between pieces is read again whole afterwards (the change set the
    // flag); until then what was read stands.
    if (piece) m_listRead.insert(m_listRead.end(), piece->begin(), piece->end());
    const bool more = piece && !piece->empty() && read->ItemsAfter() > 0;
    if (more && m_listRead.size() < MAX_CLIENTS) {
      return ReadListFrom(offset + static_cast<uint32_t>(piece->size()));
    }
    if (more && !std::exchange(m_toldListTooLong, true)) {
      std::fprintf(stderr,
                   "%s: the client list names more than %u windows; those after are left out\n",
                   program_invocation_short_name, MAX_CLIENTS);
    }
    if (m_listRead.size() > MAX_CLIENTS) m_listRead.resize(MAX_CLIENTS);
    m_listInFlight = false;
    ApplyClientList(piece || offset > 0 ? std::optional(std::move(m_listRead)) : std::nullopt);
    m_listRead = {};
    if (std::exchange(m_listChangedMeanwhile, false)) ClientListChanged();
  });
}

void ClientRegistry::ApplyClientList(const std::optional<std::vector<uint32_t>>& list) {
  static const std::vector<uint32_t> none;
  const std::vector<uint32_t>& ids = list ? *list : none;
  std::vector<xcb_window_t> order;
  order.reserve(ids.size());
  for (xcb_window_t w : ids) {
    if (w != XCB_WINDOW_NONE && w != m_x.Root() && !m_x.Owns(w)) order.push_back(w);
  }
  // Sorted once, the list is compared with the one before by a merge: a list read again for
  // every window that comes costs a sort and a walk over plain ids, however long it is.
  std::vector<xcb_window_t> named = order;
  std::sort(named.begin(), named.end());
  if (std::adjacent_find(named.begin(), named.end()) != named.end()) {
    // A window named twice counts where it first appears.
    named.erase(std::unique(named.begin(), named.end()), named.end());
    std::unordered_set<xcb_window_t> seen;
    std::erase_if(order, [&](xcb_window_t w) { return !seen.insert(w).second; });
  }
  // Every id the list named before is a client or a gone one, so what left and what came are
  // the differences of the two lists.
  std::vector<xcb_window_t> went;
  std::set_difference(m_named.begin(), m_named.end(), named.begin(), named.end(),
                      std::back_inserter(went));
  std::vector<xcb_window_t> came;
  std::set_difference(named.begin(), named.end(), m_named.begin(), m_named.end(),
                      std::back_inserter(came));
  for (xcb_window_t w : went) Forget(w);
  // An id that named no window is followed again only once the list has let it go.
  for (xcb_window_t w : went) m_gone.erase(w);
  if (!came.empty()) {
    for (xcb_window_t w : order) {
      if (!std::binary_search(came.begin(), came.end(), w)) continue;
      m_clients.emplace(w, std::make_unique<Client>(m_nextSerial++, m_iconSide));
      m_waiting.push_back(w);
    }
  }
  m_named = std::move(named);
  m_order = std::move(order);
  ReadNextBatch();
}

void ClientRegistry::Forget(xcb_window_t window) {
  auto it = m_clients.find(window);
  if (it == m_clients.end()) return;
  if (it->second->listed) it->second->listed->Unregister();
  m_clients.erase(it);
  // Its property changes are of no interest any more; a window that is gone gives an error
  // that the reader ignores.
  const uint32_t none = 0;
  xcb_change_window_attributes(m_x.get(), window, XCB_CW_EVENT_MASK, &none);
}

void ClientRegistry::ReadNextBatch() {
  if (m_batchesInFlight >= BATCHES_IN_FLIGHT) return;
  auto batch = std::make_shared<std::vector<Reads>>();
  while (!m_waiting.empty() && batch->size() < CLIENTS_PER_BATCH) {
    const xcb_window_t w = m_waiting.front();
    m_waiting.pop_front();
    auto it = m_clients.find(w);
    if (it == m_clients.end() || it->second->stage != Client::Stage::Waiting) continue;
    Client& client = *it->second;
    // Events first, then the reads: a change after a read is announced and read again.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_x.get(), w, XCB_CW_EVENT_MASK, &events);
    // Its place lands before its properties, so that its registration names its monitor.
    ReadGeometry(w, client);
    client.stage = Client::Stage::Reading;
    client.inFlight = every_property();
    batch->push_back(Request(w, client.serial, client.inFlight));
  }
  if (batch->empty()) return;
  ++m_batchesInFlight;
  m_afterReplies([this, batch] {
    --m_batchesInFlight;
    for (Reads& reads : *batch) Landed(reads);
    ReadNextBatch();
  });
  // The next batch rides along with this one.
  ReadNextBatch();
}

ClientRegistry::Reads ClientRegistry::Request(xcb_window_t window, uint64_t serial,
                                              uint32_t which) {
  Reads reads{window, serial, {}};
  const std::span<const ClientProperty> table = client_properties();
  for (size_t i = 0; i < table.size(); ++i) {
    if (!(which & (1u << i))) continue;
    const ClientProperty& p = table[i];
    reads.reads.emplace_back(
        static_cast<int>(i),
        PropertyRead(m_x.get(), window, m_atoms.*p.atom,
                     p.type ? m_atoms.*p.type : xcb_atom_t(XCB_ATOM_ANY), p.maxItems));
  }
  return reads;
}

void ClientRegistry::Read(xcb_window_t window, Client& client, uint32_t which) {
  client.stale |= which & client.inFlight;
  const uint32_t now = which & ~client.inFlight;
  if (now == 0) return;
  client.inFlight |= now;
  auto reads = std::make_shared<Reads>(Request(window, client.serial, now));
  m_afterReplies([this, reads] { Landed(*reads); });
}

void ClientRegistry::ReadPaced(xcb_window_t window, Client& client, uint32_t which) {
  const Clock::time_point now = Clock::now();
  if (m_paced.empty() && now - m_lastPacedRead >= READ_PACE) {
    m_lastPacedRead = now;
    return Read(window, client, which);
  }
  client.paced |= which;
  if (std::exchange(client.pacedListed, true)) return;
  m_paced.emplace_back(window, client.serial);
}

std::optional<ClientRegistry::Clock::time_point> ClientRegistry::PacedReadsDue() const {
  if (m_paced.empty()) return std::nullopt;
  return m_lastPacedRead + READ_PACE;
}

void ClientRegistry::SendPacedReads() {
  if (m_paced.empty()) return;
  m_lastPacedRead = Clock::now();
  for (const auto& [window, serial] : std::exchange(m_paced, {})) {
    auto it = m_clients.find(window);
    // A client the list dropped since, or named again as a new one, has nothing waiting.
    if (it == m_clients.end() || it->second->serial != serial) continue;
    Client& client = *it->second;
    client.pacedListed = false;
    if (const uint32_t which = std::exchange(client.paced, 0)) Read(window, client, which);
  }
}

void ClientRegistry::Landed(Reads& reads) {
  auto it = m_clients.find(reads.window);
  // Reads about a client the list has dropped since are discarded unread.
  if (it == m_clients.end() || it->second->serial != reads.serial) return;
  Client& client = *it->second;
  const std::span<const ClientProperty> table = client_properties();
  bool gone = false;
  for (auto& [index, read] : reads.reads) {
    table[size_t(index)].apply(m_atoms, read, client.properties);
    gone = gone || read.WindowGone();
    client.inFlight &= ~(1u << index);
  }
  if (gone) {
    // Nothing of it stays but its id, until the list lets that go.
    if (client.listed) client.listed->Unregister();
    m_clients.erase(it);
    m_gone.insert(reads.window);
    return;
  }
  if (client.stage == Client::Stage::Reading) client.stage = Client::Stage::Ready;
  ReadIconPixmap(reads.window, client);
  ResumeIcon(reads.window, client);
  Publish(reads.window, client);
  if (const uint32_t again = std::exchange(client.stale, 0)) {
    ReadPaced(reads.window, client, again);
  }
}

void ClientRegistry::ReadIconPixmap(xcb_window_t window, Client& client) {
  if (client.iconReading || client.properties.iconPixmaps == client.iconRead) return;
  client.iconRead = client.properties.iconPixmaps;
  if (client.iconRead.pixmap == XCB_PIXMAP_NONE) {
    client.properties.pixmapIcon.reset();
    return;
  }
  client.iconReading = true;
  fetch_icon_pixmap(m_x, client.iconRead, m_afterReplies,
                    [this, window, serial = client.serial](std::shared_ptr<const IconPixels> icon) {
                      IconPixmapRead(window, serial, std::move(icon));
                    });
}

void ClientRegistry::IconPixmapRead(xcb_window_t window, uint64_t serial,
                                    std::shared_ptr<const IconPixels> icon) {
  auto it = m_clients.find(window);
  if (it == m_clients.end() || it->second->serial != serial) return;
  Client& client = *it->second;
  client.iconReading = false;
  // Hints that changed while the read was in flight win: its result is dropped, theirs read.
  if (client.properties.iconPixmaps == client.iconRead) {
    client.properties.pixmapIcon = with_own_finer(std::move(icon), m_iconSide);
  }
  ReadIconPixmap(window, client);
  Publish(window, client);
}

void ClientRegistry::ResumeIcon(xcb_window_t window, Client& client) {
  ClientProperties& p = client.properties;
  if (client.iconResuming || !p.icon.resumeAt) return;
  client.iconResuming = true;
  fetch_icon_records(
      m_x, m_atoms, window, p.icon, m_afterReplies,
      [this, window, serial = client.serial, generation = p.iconGeneration](IconScan scan) {
        auto it = m_clients.find(window);
        if (it == m_clients.end() || it->second->serial != serial) return;
        Client& client = *it->second;
        client.iconResuming = false;
        // A read of the property since wins: its own reading on starts now.
        if (client.properties.iconGeneration == generation) {
          client.properties.icon = std::move(scan);
          client.properties.icon.resumeAt.reset();
        }
        ResumeIcon(window, client);
        Publish(window, client);
      });
}

void ClientRegistry::Publish(xcb_window_t window, Client& client) {
  if (client.stage != Client::Stage::Ready) return;
  answer_attention(m_atoms, client.properties, window == m_active, client.answered);
  const ClientSurroundings around{window, m_x.Root(),
                                  static_cast<uint32_t>(m_desktop.CurrentDesktop()), m_active,
                                  client.answered};
  ClientView view = describe_client(m_atoms, client.properties, around);
  // A window that gives no icon of its own shows its application's, found by either part of its
  // WM_CLASS as desktop entries and icon themes name applications.
  if (view.listed && !view.icon)
    view.icon = m_appIcons->ForWindow({client.properties.instance, client.properties.application});
  if (client.frame) {
    const std::vector<MonitorInfo> monitors = m_monitors.Get();
    if (const MonitorInfo* holder = monitor_holding(monitors, *client.frame)) {
      view.monitors = {holder->name.str()};
    }
  }
  if (view.listed && !client.listed) {
    client.listed = std::make_unique<ListedClient>(m_requests, window, view);
  } else if (view.listed) {
    client.listed->Show(view);
  } else if (client.listed) {
    client.listed->Unregister();
    client.listed.reset();
  }
}

void ClientRegistry::ScaleChanged(DeviceScale scale) {
  const uint32_t side = uint32_t(scale.Length(WINDOW_ICON_SIDE));
  if (side == m_iconSide) return;
  m_iconSide = side;
  m_appIcons->SetFinerSide(int(side));
  const uint32_t icon = 1u << find_client_property(m_atoms, m_atoms._NET_WM_ICON);
  for (const auto& [w, client] : m_clients) {
    client->properties.icon.finerSide = side;
    // A waiting client reads everything with the new side once its turn comes.
    if (client->stage == Client::Stage::Waiting) continue;
    Read(w, *client, icon);
    // The icon pixmap is read again as well, for a finer picture or none.
    client->iconRead = {};
    ReadIconPixmap(w, *client);
    // An icon of the application's, looked up anew.
    Publish(w, *client);
  }
}

void ClientRegistry::ReadGeometry(xcb_window_t window, Client& client) {
  if (client.geometryReading) {
    client.geometryStale = true;
    return;
  }
  client.geometryReading = true;
  auto read = std::make_shared<GeometryRead>(
      GeometryRead{xcb_translate_coordinates(m_x.get(), window, m_x.Root(), 0, 0),
                   xcb_get_geometry(m_x.get(), window)});
  m_afterReplies([this, read, window, serial = client.serial] {
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
        xcb_translate_coordinates_reply(m_x.get(), read->origin, nullptr), &std::free);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> size(
        xcb_get_geometry_reply(m_x.get(), read->size, nullptr), &std::free);
    auto it = m_clients.find(window);
    if (it == m_clients.end() || it->second->serial != serial) return;
    Client& client = *it->second;
    client.geometryReading = false;
    // A window that has gone gives no replies; its property reads find that out.
    if (origin && size) {
      client.frame =
          Rect(float(origin->dst_x), float(origin->dst_y), float(origin->dst_x + size->width - 1),
               float(origin->dst_y + size->height - 1));
    }
    if (std::exchange(client.geometryStale, false)) ReadGeometry(window, client);
    Publish(window, client);
  });
}

void ClientRegistry::GeometryChanged(xcb_window_t window) {
  auto it = m_clients.find(window);
  if (it == m_clients.end()) return;
  ReadGeometry(window, *it->second);
}

void ClientRegistry::MonitorsChanged() {
  for (xcb_window_t w : m_order) {
    auto it = m_clients.find(w);
    if (it != m_clients.end() && it->second->listed) Publish(w, *it->second);
  }
}

std::vector<Message> ClientRegistry::Greetings() {
  std::vector<Message> registrations;
  for (xcb_window_t w : m_order) {
    auto it = m_clients.find(w);
    if (it != m_clients.end() && it->second->listed) {
      registrations.push_back(it->second->listed->Greeting());
    }
  }
  return registrations;
}

void ClientRegistry::PropertyChanged(xcb_window_t window, xcb_atom_t atom) {
  const int index = find_client_property(m_atoms, atom);
  if (index < 0) return;
  auto it = m_clients.find(window);
  if (it == m_clients.end()) return;
  Client& client = *it->second;
  // A waiting client reads everything once its turn comes.
  if (client.stage == Client::Stage::Waiting) return;
  ReadPaced(window, client, 1u << index);
}

void ClientRegistry::DesktopChanged() {
  for (xcb_window_t w : m_order) {
    auto it = m_clients.find(w);
    if (it != m_clients.end() && it->second->listed && !it->second->properties.desktop) {
      Publish(w, *it->second);
    }
  }
}

void ClientRegistry::ActiveWindowChanged() {
  if (m_activeInFlight) {
    m_activeChangedMeanwhile = true;
    return;
  }
  m_activeInFlight = true;
  auto read = std::make_shared<PropertyRead>(m_x.get(), m_x.Root(), m_atoms._NET_ACTIVE_WINDOW,
                                             XCB_ATOM_WINDOW, 1);
  m_afterReplies([this, read] {
    m_activeInFlight = false;
    ApplyActiveWindow(read->First().value_or(XCB_WINDOW_NONE));
    if (std::exchange(m_activeChangedMeanwhile, false)) ActiveWindowChanged();
  });
}

void ClientRegistry::ApplyActiveWindow(xcb_window_t window) {
  const xcb_window_t was = std::exchange(m_active, window);
  if (was == window) return;
  // The one that lost it first, so that no receiver ever sees two active windows.
  for (xcb_window_t w : {was, window}) {
    auto it = m_clients.find(w);
    if (it != m_clients.end()) Publish(w, *it->second);
  }
}

void ClientRegistry::Reannounce() {
  for (xcb_window_t w : m_order) {
    auto it = m_clients.find(w);
    if (it != m_clients.end() && it->second->listed) it->second->listed->Reannounce();
  }
}

}  // namespace os::x11
