// The session: the run's single state, the session object (handle 0) and its
// properties, Unicode start-up, and the client's registration and identity.
#include <memory>

#include <fdk/fdk_api.h>
#include <fdk/fdk_client.h>
#include <fdk/fdk_kit.h>

#include "state.h"

namespace fdk::model {

namespace {
std::unique_ptr<State> gState;
}

State::State() {
  registerSessionProperties(props);
  registerMenuProperties(props);
  registerDocumentProperties(props);
  registerDialogProperties(props);
}

State &state() {
  if (!gState) {
    gState = std::make_unique<State>();
    createBuiltInMenus(*gState);
  }
  return *gState;
}

void resetState(bool reuseHandles) {
  // Handles of the old run must stay stale: carry the store's counter over.
  // The property table never changes once built: it is carried over too.
  auto fresh = gState ? std::make_unique<State>(std::move(gState->props)) : std::make_unique<State>();
  if (gState && !reuseHandles) {
    fresh->store = std::move(gState->store);
    fresh->store.clear();
  }
  gState = std::move(fresh);
  createBuiltInMenus(*gState);
}

Object *resolve(F_ObjHandleT objId) {
  if (objId == 0) return &state().session;
  return state().store.find(objId);
}

void registerSessionProperties(PropTable &t) {
  t.computed(
      FO_Session, FP_Label, FT_String, [](Object &, F_ObjHandleT) { return Value{state().title}; },
      [](Object &, F_ObjHandleT, const Value &v) {
        state().title = std::get<std::string>(v);
        fdk::host::transcript().record("title", state().title);
        return 0;
      });
  t.computed(FO_Session, FP_ScreenWidth, FT_Integer,
             [](Object &, F_ObjHandleT) { return Value{int32_t{state().screenWidth}}; });
  // The version a client reads decides what it offers, so the transcript shows it.
  t.computed(FO_Session, FP_VersionMajor, FT_Integer, [](Object &, F_ObjHandleT) {
    fdk::host::transcript().record("version-read", "major " + std::to_string(state().versionMajor));
    return Value{int32_t{state().versionMajor}};
  });
  t.computed(FO_Session, FP_VersionMinor, FT_Integer,
             [](Object &, F_ObjHandleT) { return Value{int32_t{state().versionMinor}}; });
}

}  // namespace fdk::model

using fdk::model::state;

extern "C" {

void fdk_InitIcuData(void) {}

void F_ApiEnableUnicode(BoolT enable) { state().unicode = enable != 0; }

IntT F_FdeInitFontEncs(ConStringT encoding) {
  if (!encoding || !*encoding) return fdk::model::fail<IntT>(FE_BadParameter, FE_BadParameter);
  state().fontEncoding = encoding;
  return FE_Success;
}

// Start-up steps build their paths from the plug-in's folder, so the transcript shows each read.
StringT F_ApiClientDir(void) {
  fdk::host::transcript().record("plugin-folder-read", state().clientDir);
  return F_StrCopyString(state().clientDir.c_str());
}

StringT F_ApiClientName(void) { return F_StrCopyString(state().clientName.c_str()); }

IntT fdk_RegisterClient(const FdkClientCallbacksT *callbacks) {
  if (!callbacks || !callbacks->initialize || !callbacks->command || !callbacks->dialogEvent ||
      !callbacks->notify)
    return fdk::model::fail<IntT>(FE_BadParameter, FE_BadParameter);
  state().client = *callbacks;
  return FE_Success;
}

}  // extern "C"
