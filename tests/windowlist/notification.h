// Registry notifications for tests, built field by field so that any field can be left out.
#pragma once

#include <cstdint>

#include "core/message.h"

// Builds a registry notification by chaining setters, each of which adds one named field to the
// message held inside and returns the same object. A field whose setter is not called is absent
// from the message, which differs from a field that is present and false: Registered(false) still
// adds "event_registered".
class Note {
 public:
  Note() : m_cMessage(1) {}

  Note& Registered(bool bValue = true) { return Bool("event_registered", bValue); }
  Note& Unregistered(bool bValue = true) { return Bool("event_unregistered", bValue); }
  Note& Id(const char* pzId) { return Str("id", pzId); }
  Note& Title(const char* pzTitle) { return Str("title", pzTitle); }
  Note& Application(const char* pzName) { return Str("application", pzName); }
  Note& Target(int64_t nTarget) { return Int64("target", nTarget); }
  Note& Mask(int64_t nMask) { return Int64("desktop_mask", nMask); }
  Note& Icon(int64_t nHandle) { return Int64("icon_handle", nHandle); }
  Note& IconChanged(bool bValue) { return Bool("icon_changed", bValue); }
  Note& Minimized(bool bValue) { return Bool("minimized", bValue); }
  Note& Active(bool bValue = true) { return Bool("active", bValue); }
  Note& Urgent(bool bValue = true) { return Bool("urgent", bValue); }
  Note& Allowed(int64_t nActions) { return Int64("allowed_actions", nActions); }
  // A field under a type the window list does not read it as.
  Note& Int32(const char* pzName, int32_t nValue) {
    m_cMessage.AddInt32(pzName, nValue);
    return *this;
  }

  // Hands out the inner message by reference, valid only while the Note lives. A chain on a
  // temporary therefore has to be copied into an os::Message within the same expression, as the
  // tests do.
  operator const os::Message&() const { return m_cMessage; }

 private:
  Note& Bool(const char* pzName, bool bValue) {
    m_cMessage.AddBool(pzName, bValue);
    return *this;
  }
  Note& Str(const char* pzName, const char* pzValue) {
    m_cMessage.AddString(pzName, pzValue);
    return *this;
  }
  Note& Int64(const char* pzName, int64_t nValue) {
    m_cMessage.AddInt64(pzName, nValue);
    return *this;
  }

  os::Message m_cMessage;
};
