#pragma once

namespace base {

// Said by the browser layer when it makes a web page: from then on the process
// has a web engine to let finish at exit.
void MarcarMotorWeb();

// At the end of main, once the windows are gone and before the application
// object is: when the process made a web page, lets the engine finish tearing
// down the pages just deleted, on its own threads, for a bounded moment. Torn
// down at once behind its last page, Qt 6.8's engine can crash its network
// thread at exit (about one exit in fifty under load).
void DejarTerminarMotorWeb();

} // namespace base
