#include "platform/linux/keyboardstateselection.h"

#include "foundation/log.h"
#include "platform/linux/qtx11display.h"

#include <xcb/xcb.h>
// The XKB header names a member `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace velmora::platform {
namespace {

// What Qt reads of a state change: base, latched and locked modifiers and groups (and the effective ones
// that follow from them). Pointer buttons, grab, lookup and compatibility state are left out.
constexpr uint16_t modifierAndGroupParts =
    XCB_XKB_STATE_PART_MODIFIER_STATE | XCB_XKB_STATE_PART_MODIFIER_BASE | XCB_XKB_STATE_PART_MODIFIER_LATCH
    | XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_STATE | XCB_XKB_STATE_PART_GROUP_BASE
    | XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;
constexpr uint16_t allStateParts = 0x3fff;

}  // namespace

std::unique_ptr<KeyboardStateSelection> KeyboardStateSelection::forOwnDisplay(const QString& displayName)
{
    auto* x11 = qtX11On(displayName);
    return x11 ? std::make_unique<KeyboardStateSelection>(x11->connection()) : nullptr;
}

KeyboardStateSelection::KeyboardStateSelection(xcb_connection_t* connection) : m_connection(connection) {}

KeyboardStateSelection::~KeyboardStateSelection()
{
    if (m_narrowed && qGuiApp)  // Qt's connection lives as long as the application object
        select(false);
}

void KeyboardStateSelection::follow(bool ourWindowHasTheKeys)
{
    const bool narrow = !ourWindowHasTheKeys;
    if (narrow != m_narrowed)
        select(narrow);
}

void KeyboardStateSelection::select(bool narrow)
{
    xcb_xkb_select_events_details_t details{};
    details.affectState = allStateParts;
    details.stateDetails = modifierAndGroupParts;
    // Only the state events change; the keyboard and map events stay as Qt selected them. Qt's own selection
    // is all of the state events with every detail.
    xcb_xkb_select_events_aux(m_connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_STATE_NOTIFY, 0,
                              narrow ? 0 : XCB_XKB_EVENT_TYPE_STATE_NOTIFY, 0, 0, &details);
    xcb_flush(m_connection);
    m_narrowed = narrow;
    LOG_DEBUG(narrow ? QStringLiteral("KeyboardStateSelection: keyboard state narrowed to modifiers and groups...")
                     : QStringLiteral("KeyboardStateSelection: keyboard state selected in full again..."));
}

}  // namespace velmora::platform
