#pragma once

namespace lookups {

// Hands the start-up the services of this library it calls (the default lookup
// definitions for a program folder without them). main() calls it once, before
// the first window loads.
void RegistrarServiciosConsultas();

} // namespace lookups
