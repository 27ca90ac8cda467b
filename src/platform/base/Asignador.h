#pragma once

namespace base {

// The C library's allocator as the programs run with it: set once, at start-up
// (app::PrepararProceso), before the process allocates much. Qt's PDF engine, which
// printers print through too, deflates each page through two buffers of 16 MB that it
// takes and frees page by page; the C library would give that memory back to the
// system at each free, and every page would fault it in anew. Kept in the process
// instead (blocks up to 32 MB from the heap, up to 64 MB of it left free there: the
// most the library's own adjustment of these limits reaches), what a page touches is
// there for the next.
void PrepararAsignador();

} // namespace base
