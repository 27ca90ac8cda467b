/*
 * Sets two malloc limits process-wide; where malloc.h or its macros are missing, the function does
 * nothing.
 */
#include "platform/base/Asignador.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace base {

void PrepararAsignador()
{
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)   // the GNU C library's
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace base
