// WindowButton: model, accessors, icon handling and duplication of a window button.
#include "buttons/window_button.h"

#include "buttons/icon_copy.h"
#include "buttons/window_button_private.h"
#include "core/message.h"
#include "core/messenger.h"
#include "gui/size_limits.h"

// Holds a window button's state in one private object and carries it from a master to the buttons
// made from it. SetImage derives the minimized picture and raises a count. Duplicate copies both
// pictures with that count, and UpdateFrom later compares the counts to tell whether the pictures
// must be copied again. Apart from SetTitle, which also passes the text to the label and tooltip,
// the setters just store their value; UpdateFrom compares old and new state and asks for the
// repaint.
WindowButton::WindowButton(os::Rect cFrame, const os::String& cName, const os::String& cLabel,
                           os::Message* pcMessage, uint32_t nResizeMask, uint32_t nFlags)
    : os::Button(cFrame, cName, cLabel, pcMessage, nResizeMask, nFlags),
      m(std::make_unique<_Private>()) {}

WindowButton::~WindowButton() = default;

os::Point WindowButton::GetPreferredSize(bool bLargest) const {
  if (bLargest) return os::Point(os::SIZE_UNLIMITED, os::SIZE_UNLIMITED);
  return os::Point(20.0f, 40.0f);
}

os::BitmapImage* WindowButton::GetImage() const {
  return m->pcImage.get();
}

const os::BitmapImage* WindowButton::GetMinimizedImage() const {
  return m->pcMinimizedImage.get();
}

void WindowButton::SetImage(std::unique_ptr<os::BitmapImage> pcImage) {
  // Counted before the null check, so removing the icon is a change too: a duplicate then sees a
  // different count in UpdateFrom and drops its own pictures.
  ++m->nImageSerial;
  if (pcImage == nullptr) {
    m->pcImage.reset();
    m->pcMinimizedImage.reset();
    return;
  }
  // The minimized image is finished before the old pair is replaced, so that a failure on the way
  // leaves the button with both of its previous images.
  std::unique_ptr<os::BitmapImage> pcMinimized = CopyIcon(pcImage->LockBitmap(), os::CS_RGB32);
  const os::Message cFilter(os::IMAGE_FILTER_INACTIVE);
  pcMinimized->ApplyFilter(&cFilter);
  pcImage->UnlockBitmap();
  m->pcImage = std::move(pcImage);
  m->pcMinimizedImage = std::move(pcMinimized);
}

int WindowButton::GetMsgPort() const {
  return m->nMsgPort;
}
void WindowButton::SetMsgPort(int nPort) {
  m->nMsgPort = nPort;
}
bool WindowButton::GetMinimized() const {
  return m->bMinimized;
}
void WindowButton::SetMinimized(bool bMinimized) {
  m->bMinimized = bMinimized;
}
bool WindowButton::GetActive() const {
  return m->bActive;
}
void WindowButton::SetActive(bool bActive) {
  m->bActive = bActive;
}
bool WindowButton::GetUrgent() const {
  return m->bUrgent;
}
void WindowButton::SetUrgent(bool bUrgent) {
  m->bUrgent = bUrgent;
}
int64_t WindowButton::GetAllowedActions() const {
  return m->nAllowedActions;
}
void WindowButton::SetAllowedActions(int64_t nActions) {
  m->nAllowedActions = nActions;
}
uint32_t WindowButton::GetDesktopMask() const {
  return m->nDesktopMask;
}
void WindowButton::SetDesktopMask(uint32_t nMask) {
  m->nDesktopMask = nMask;
}
os::String WindowButton::GetID() const {
  return m->cID;
}
void WindowButton::SetID(os::String cID) {
  m->cID = std::move(cID);
}
os::String WindowButton::GetTitle() const {
  return m->cTitle;
}

void WindowButton::SetTitle(os::String cTitle) {
  m->cTitle = std::move(cTitle);
  SetLabel(m->cTitle);
  // The whole title, also when the button is too narrow to show it.
  SetTooltip(m->cTitle);
}

bool WindowButton::GetVisible(uint32_t nDesktopMask) const {
  // Windows on desktops 1 and 2 have mask 6: asking with 2 gives 2, so true; asking with 1 gives
  // 0, so false. A mask of 0, the initial value, matches nothing.
  return (m->nDesktopMask & nDesktopMask) != 0;
}

std::unique_ptr<WindowButton> WindowButton::Duplicate() {
  const os::Message* pcClick = GetMessage();
  // The new button takes ownership of its message, so it needs a separate copy; a button without a
  // message passes null on.
  std::unique_ptr<os::Message> pcClickCopy(pcClick ? new os::Message(*pcClick) : nullptr);
  auto pcDuplicate =
      std::make_unique<WindowButton>(GetFrame(), GetName(), GetLabel(), pcClickCopy.release(),
                                     WINDOW_BUTTON_RESIZE_MASK, WINDOW_BUTTON_FLAGS);
  // This also takes the count, so an UpdateFrom with no SetImage in between copies no pictures.
  pcDuplicate->m->_CopyImagesFrom(*m);
  pcDuplicate->SetMsgPort(m->nMsgPort);
  pcDuplicate->SetID(m->cID);
  pcDuplicate->SetTitle(m->cTitle);
  pcDuplicate->SetMinimized(m->bMinimized);
  pcDuplicate->SetActive(m->bActive);
  pcDuplicate->SetUrgent(m->bUrgent);
  pcDuplicate->SetAllowedActions(m->nAllowedActions);
  pcDuplicate->SetDesktopMask(m->nDesktopMask);
  pcDuplicate->SetTarget(GetMessenger());
  return pcDuplicate;
}

void WindowButton::UpdateFrom(const WindowButton& cMaster) {
  const _Private& cFrom = *cMaster.m;
  // Counts are compared for difference only, which tells icons apart just between a duplicate and
  // its own master.
  const bool bNewImages = m->nImageSerial != cFrom.nImageSerial;
  // Must be worked out before the assignments below, which make both sides equal.
  const bool bNewLook = bNewImages || m->bMinimized != cFrom.bMinimized ||
                        m->bActive != cFrom.bActive || m->bUrgent != cFrom.bUrgent;
  if (bNewImages) m->_CopyImagesFrom(cFrom);
  m->nMsgPort = cFrom.nMsgPort;
  m->cID = cFrom.cID;
  m->bMinimized = cFrom.bMinimized;
  m->bActive = cFrom.bActive;
  m->bUrgent = cFrom.bUrgent;
  // Read when the menu opens; it changes nothing drawn.
  m->nAllowedActions = cFrom.nAllowedActions;
  m->nDesktopMask = cFrom.nDesktopMask;
  // Repaints when the label changes.
  SetTitle(cFrom.cTitle);
  if (bNewLook) Invalidate();
}

void WindowButton::_Private::_CopyImagesFrom(const _Private& cFrom) {
  // Taken even when there is no icon to copy, so that the next UpdateFrom does not find a
  // difference again.
  nImageSerial = cFrom.nImageSerial;
  pcImage.reset();
  pcMinimizedImage.reset();
  if (cFrom.pcImage == nullptr) return;
  if (const os::Bitmap* pcBitmap = cFrom.pcImage->LockBitmap()) {
    // The minimized image is a plain copy of the master's, which was filtered from the same pixels
    // once: a duplicate filters nothing again.
    pcImage = CopyIcon(pcBitmap, os::CS_RGBA32);
    pcMinimizedImage = CopyIcon(cFrom.pcMinimizedImage->LockBitmap(), os::CS_RGB32);
  }
}
