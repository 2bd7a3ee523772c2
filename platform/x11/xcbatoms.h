#pragma once
#include <xcb/xcb.h>

namespace xcbatoms {
// The atom of that name on the connection (created when the server has none
// yet); XCB_ATOM_NONE when the server does not answer.
xcb_atom_t atom(xcb_connection_t *c, const char *name);
} // namespace xcbatoms
