#pragma once

namespace lookups {

// Installs what this library offers the others: the start-up's default lookup
// definitions for a program folder without them. The start-up of both programs
// (app) calls it once, before the first window loads.
void InstalarServicios();

} // namespace lookups
