// A browser component seen from the host: created by ProgID, its default
// event interface found through IProvideClassInfo2 and connected to an
// EventSink, and its one method called by name through IDispatch (late
// binding), as a VB or scripting host would.
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <ocidl.h>

#include <functional>
#include <string>

namespace demo {

class Component {
 public:
  using TextHandler = std::function<void(const std::wstring&)>;

  // progid: e.g. "tv_sente_quilp_dll.tv_sente_quilp"; method: e.g.
  // "SenteEdit_quilp"; text_event: the event that carries a quoted text.
  Component(std::wstring progid, std::wstring method, std::wstring text_event, TextHandler on_text);
  ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // True when the class is registered on this machine.
  bool Registered() const;
  // Creates the object and connects the sink, once; false with a message
  // for the user when that fails.
  bool Connect(std::wstring* error);
  // Connect, then call the method by name. False with a message for the
  // user when anything fails.
  bool Open(std::wstring* error);
  // Disconnects the sink and releases the object (an open window stays open).
  void Release();
  // The connected object (empty before Connect).
  IDispatch* object() const { return object_; }

 private:

  std::wstring progid_, method_, text_event_;
  TextHandler on_text_;
  IDispatch* object_ = nullptr;
  IConnectionPoint* point_ = nullptr;
  DWORD cookie_ = 0;
};

}  // namespace demo
