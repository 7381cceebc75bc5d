// WindowView::UpdateWindowView(os::Message*): registry notifications applied to the window list.
#include <libintl.h>

#include <cstdio>
#include <iterator>

#include "core/message.h"
#include "platform/window_notification.h"
#include "windowlist/icon_import.h"
#include "windowlist/registry_messages.h"
#include "windowlist/window_view.h"
#include "windowlist/window_view_private.h"

namespace {

// One line on standard output for a notification about a window that is not listed. It is flushed
// at once so that it shows up in order even when standard output is a pipe.
void ReportUnlisted(const char* pzFormat, const os::String& cID) {
  std::printf(pzFormat, cID.c_str());
  std::fflush(stdout);
}

// A state flag of the registry: sent only when true, so an absent one (or one under another
// type) means false.
bool StateFlag(const os::Message& cMessage, const char* pzName) {
  bool bValue = false;
  return cMessage.FindBool(pzName, &bValue, 0) == os::OK && bValue;
}

// Replaces the master's icon with the one in the notification's bitmap. A failed import (a handle
// that designates no bitmap any more) is dropped: the master keeps its icon.
void ImportIconInto(WindowButton* pcMaster, int64_t nHandle) {
  try {
    pcMaster->SetImage(ImportIcon(Low32Signed(nHandle)));
  } catch (...) {
  }
}

}  // namespace

void WindowView::UpdateWindowView(os::Message* pcMessage) {
  if (pcMessage == nullptr) return;
  os::String cID;
  pcMessage->FindString(os::WINDOW_FIELD_ID, &cID, 0);
  const NotificationKind eKind = GetNotificationKind(*pcMessage);

  if (eKind == NotificationKind::Unregistration) {
    if (!m->_RemoveFirst(cID)) {
      ReportUnlisted(gettext("Error: Cannot remove entry %s\n"), cID);
      return;
    }
    m->_RowChanged();
    return;
  }

  os::String cTitle;
  pcMessage->FindString(os::WINDOW_FIELD_TITLE, &cTitle, 0);

  WindowButton* pcMaster = nullptr;
  if (eKind == NotificationKind::Registration) {
    // Without "target" the window has no port: NO_WINDOW_PORT, under which requests reach nobody.
    int64_t nTarget = os::NO_WINDOW_PORT;
    pcMessage->FindInt64(os::WINDOW_FIELD_TARGET, &nTarget, 0);
    auto pcNew = std::make_unique<WindowButton>(os::Rect(), "", cTitle,
                                                MakeClickMessage(cID, nTarget).release(),
                                                WINDOW_BUTTON_RESIZE_MASK, WINDOW_BUTTON_FLAGS);
    // Clicks on any duplicate of this master come to this view.
    pcNew->SetTarget(this, nullptr);
    pcNew->SetMsgPort(Low32Signed(nTarget));
    pcMaster = m->_Append(std::move(pcNew), cID);
  } else {
    pcMaster = m->_FindFirst(cID);
    if (pcMaster == nullptr) {
      ReportUnlisted(gettext("Error: Cannot find entry %s\n"), cID);
      return;
    }
  }

  int64_t nValue = 0;
  if (pcMessage->FindInt64(os::WINDOW_FIELD_ICON_HANDLE, &nValue, 0) == os::OK)
    ImportIconInto(pcMaster, nValue);
  pcMaster->SetTitle(cTitle);
  pcMaster->SetID(cID);
  if (pcMessage->FindInt64(os::WINDOW_FIELD_DESKTOP_MASK, &nValue, 0) == os::OK) {
    if (pcMaster->GetDesktopMask() != Low32(nValue)) m->_MembershipChanged(pcMaster);
    pcMaster->SetDesktopMask(Low32(nValue));
  }
  bool bMinimized = false;
  if (pcMessage->FindBool(os::WINDOW_FIELD_MINIMIZED, &bMinimized, 0) == os::OK)
    pcMaster->SetMinimized(bMinimized);
  pcMaster->SetUrgent(StateFlag(*pcMessage, os::WINDOW_FIELD_URGENT));
  // Sent only for a window that refuses something; absent, it takes every request.
  int64_t nAllowed = os::WINDOW_ACTIONS_ALL;
  pcMessage->FindInt64(os::WINDOW_FIELD_ALLOWED_ACTIONS, &nAllowed, 0);
  pcMaster->SetAllowedActions(nAllowed);
  const bool bActive = StateFlag(*pcMessage, os::WINDOW_FIELD_ACTIVE);
  if (bActive && m->pcActive != pcMaster && m->pcActive != nullptr) {
    // Only one window has the focus. The registry tells the one that lost it too, but that news
    // may come later (or, from a faulty registry, never); the row never shows two.
    m->pcActive->SetActive(false);
    m->_LookChanged(m->pcActive);
  }
  pcMaster->SetActive(bActive);
  if (bActive) {
    m->pcActive = pcMaster;
  } else if (m->pcActive == pcMaster) {
    m->pcActive = nullptr;
  }
  if (eKind == NotificationKind::Registration) m->_MembershipChanged(pcMaster);
  m->_SetMonitorsOf(pcMaster, *pcMessage);
  m->_LookChanged(pcMaster);
  m->_RowChanged();
}

void WindowView::_Private::_SetMonitorsOf(const WindowButton* pcMaster,
                                          const os::Message& cNotification) {
  std::vector<std::string> cNames;
  os::String cName;
  for (int i = 0; cNotification.FindString(os::WINDOW_FIELD_MONITOR, &cName, i) == os::OK; ++i) {
    cNames.push_back(cName.str());
  }
  const auto iKnown = cMonitorsOf.find(pcMaster);
  if (iKnown != cMonitorsOf.end() && iKnown->second == cNames) return;
  if (iKnown == cMonitorsOf.end() && cNames.empty()) return;
  _MembershipChanged(pcMaster);
  // Which strip tells the window where it is may change with its monitors.
  _TargetsMoved();
  if (cNames.empty()) {
    cMonitorsOf.erase(pcMaster);
  } else {
    cMonitorsOf[pcMaster] = std::move(cNames);
  }
}

WindowButton* WindowView::_Private::_Append(std::unique_ptr<WindowButton> pcMaster,
                                            const os::String& cID) {
  WindowButton* pcAdded = pcMaster.get();
  cButtons.push_back(std::move(pcMaster));
  // Keyed by the notification's id, which the master takes later in its handling and keeps: every
  // notification about it carries the same id.
  cByID[cID.str()].push_back(std::prev(cButtons.end()));
  return pcAdded;
}

WindowButton* WindowView::_Private::_FindFirst(const os::String& cID) const {
  auto iEntry = cByID.find(cID.str());
  return iEntry == cByID.end() ? nullptr : iEntry->second.front()->get();
}

bool WindowView::_Private::_RemoveFirst(const os::String& cID) {
  auto iEntry = cByID.find(cID.str());
  if (iEntry == cByID.end()) return false;
  const MasterList::iterator iMaster = iEntry->second.front();
  iEntry->second.pop_front();
  if (iEntry->second.empty()) cByID.erase(iEntry);
  _Forget(iMaster->get());
  cMonitorsOf.erase(iMaster->get());
  cButtons.erase(iMaster);
  return true;
}
