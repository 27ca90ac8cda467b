// The process settings of the start-up both programs make before anything else.
#include "app/Arranque.h"

#include <gtest/gtest.h>

#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

#ifdef __GLIBC__
// A printed page's buffers (two of 16 MB) are kept in the process from the start, not
// mapped anew for every page: a block of 24 MB comes from the heap, not from a mapping
// of its own. The test runs in a process of its own, as a program starts.
TEST(Arranque, LosBloquesDeUnaPaginaImpresaQuedanEnElProceso)
{
    app::PrepararProceso();
    const auto mapeosAntes = mallinfo2().hblks;
    auto* bloque = static_cast<volatile char*>(std::malloc(24u << 20));
    ASSERT_NE(bloque, nullptr);
    bloque[0] = 1;
    const auto mapeos = mallinfo2().hblks;
    std::free(const_cast<char*>(bloque));
    EXPECT_EQ(mapeos, mapeosAntes);
}
#endif

} // namespace
