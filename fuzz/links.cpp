// The links of the pages: any clicked text reads without fault in every reader
// (the link layer's, the differences router's and the detail windows' routers,
// the browser's page link); and a link written from any values, resolved by
// the browser against its page, reads back to exactly those values, each
// marker first found where the writer put it.

#include "FuzzSupport.h"

#include "detail/EnlacesDetalle.h"
#include "differences/EnrutadorDiferencias.h"
#include "pages/EnlacesPagina.h"
#include "pages/RegistroEnlaces.h"
#include "platform/browser/LinkText.h"

#include <QUrl>

#include <memory>
#include <vector>

namespace {

using namespace pages;

// Built on the first call and kept for the whole run, so links are resolved against and compared
// with one and the same base.
const QUrl& page()
{
    static const QUrl p = QUrl::fromLocalFile(QStringLiteral("/tmp/lupario-fuzz/Diferencias.htm"));
    return p;
}

// Used both to fill Routers and by readAnything; a window kind left out of this list is not
// exercised by either.
const detail::VentanaDetalle kVentanas[] = {detail::VentanaDetalle::Asiento, detail::VentanaDetalle::Comprobante,
                                            detail::VentanaDetalle::Recibo, detail::VentanaDetalle::Stock,
                                            detail::VentanaDetalle::PopUp};

// The routers under test: one for the differences page, with empty actions, and one registry for
// each entry of kVentanas, in that order. The registries sit behind unique_ptr, so their addresses
// stay the same while the vector grows.
struct Routers {
    differences::EnrutadorDiferencias differences{differences::EnrutadorDiferencias::Acciones{}};
    std::vector<std::unique_ptr<RegistroEnlaces>> detail;
    Routers()
    {
        for (auto v : kVentanas) {
            detail.push_back(std::make_unique<RegistroEnlaces>());
            // The handler drops its decision: only the reading of the link matters here.
            detail::RegistrarEnlacesDetalle(*detail.back(), v, [](const detail::DecisionEnlace&) {});
        }
    }
};

// Built on first use, which comes after the entry point has called ensureApplication, and then
// shared by all inputs of the run.
Routers& routers()
{
    static Routers r;
    return r;
}

// A link built value by value, with where each marker went.
struct Written {
    QString text;
    std::vector<std::pair<QLatin1String, qsizetype>> markers;
    // The offset is taken before the marker is appended, so it names the marker's first character:
    // the first marker stands at 0, the second at the length of the first marker plus its written
    // value.
    void add(QLatin1String marker, const QString& value)
    {
        markers.emplace_back(marker, text.size());
        text += marker;
        AgregarValorEnlace(text, value);
    }
};

// The link as a window gets it when the page's anchor is clicked.
QString clicked(const Written& w)
{
    // Resolving makes the relative link absolute, as a browser does; pageLink must then give back
    // the same text that was written.
    const browser::PageLink l = browser::pageLink(page().resolved(QUrl(w.text)), page());
    FUZZ_CHECK(l.inPage);
    FUZZ_CHECK(l.written == w.text);
    // A marker found before its recorded offset would mean that an earlier value passed for a
    // marker, and the reader would cut the link in the wrong place.
    for (const auto& [marker, at] : w.markers) { FUZZ_CHECK(PosicionMarcador(l.written, marker) == at); }
    return l.written;
}

// Results are dropped: the aim is only that no reader faults. ProblemaDiferencia needs a link that
// was read, so it runs only when LeerEnlaceDiferencia gives a value.
void readAnything(const QString& text)
{
    LeerEnlaceDiferencia(text);
    LeerEnlaceOrigen(text);
    LeerEnlaceVerAsiento(text);
    if (const auto d = LeerEnlaceDiferencia(text)) { ProblemaDiferencia(*d); }
    MarcadorRepetido(text, {Marcador::TC, Marcador::Sucursal, Marcador::Numero, Marcador::Letra});
    browser::decodePercent(text);
    routers().differences.TipoDeEnlace(text);
    for (const auto& r : routers().detail) { r->Leer(text); }
    for (auto v : kVentanas) { detail::DecidirEnlace(v, text); }
    // The text may make an invalid or an absolute URL; it goes to pageLink both as it stands and
    // resolved against the page.
    const QUrl url(text);
    browser::pageLink(url, page());
    browser::pageLink(page().resolved(url), page()).text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quiet();
    fuzz::ensureApplication();
    if (size > 4096) { return 0; }
    fuzz::Input in(data, size);
    // The first byte picks the path: remainder 0 reads arbitrary text, 1 to 3 each write one kind
    // of link and read it back.
    const int mode = in.byte() % 4;
    if (mode == 0) {
        readAnything(fuzz::utf8(in.rest()));
        return 0;
    }
    std::vector<QString> v;
    // Nine values are drawn in each of these modes, as many as DatosDiferencia takes; the other
    // two kinds use the first three or five.
    for (int i = 0; i < 9; ++i) { v.push_back(fuzz::utf8(in.chunk())); }

    if (mode == 1) {
        const DatosDiferencia d{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
        // The parity of the first value's length chooses between the two link kinds without using
        // up more input: two characters give CambioEstado, three give Modificar.
        const bool modify = v[0].size() % 2;
        Written w;
        w.add(modify ? Marcador::Modificar : Marcador::CambioEstado, d.Estado);
        w.add(Marcador::TC, d.TC);
        w.add(Marcador::Sucursal, d.Sucursal);
        w.add(Marcador::Numero, d.Numero);
        w.add(Marcador::Letra, d.Letra);
        w.add(Marcador::TipoOrigen, d.TcOrigen);
        w.add(Marcador::CpteOrigenGuion, d.CpteOrigen);
        w.add(Marcador::CabCuenta, d.CabCuenta);
        w.add(Marcador::CabNombre, d.CabNombre);
        // The text built by hand must equal the program's own writer's, otherwise the offsets kept
        // in w would say nothing about real links.
        FUZZ_CHECK(w.text == (modify ? EnlaceModificar(d) : EnlaceCambioEstado(d)));
        const QString link = clicked(w);
        FUZZ_CHECK(routers().differences.TipoDeEnlace(link) == (modify ? Marcador::Modificar : Marcador::CambioEstado));
        const std::optional<DatosDiferencia> r = LeerEnlaceDiferencia(link);
        FUZZ_CHECK(r.has_value());
        FUZZ_CHECK(r->Estado == d.Estado && r->TC == d.TC && r->Sucursal == d.Sucursal && r->Numero == d.Numero);
        FUZZ_CHECK(r->Letra == d.Letra && r->TcOrigen == d.TcOrigen && r->CpteOrigen == d.CpteOrigen);
        FUZZ_CHECK(r->CabCuenta == d.CabCuenta && r->CabNombre == d.CabNombre);
    } else if (mode == 2) {
        const DatosOrigen d{v[0], v[1], v[2]};
        Written w;
        w.add(Marcador::TCorigen, d.TcOrigen);
        w.add(Marcador::CpteOrigen, d.CpteOrigen);
        w.add(Marcador::Cuenta, d.Cuenta);
        FUZZ_CHECK(w.text == EnlaceOrigen(d));
        const QString link = clicked(w);
        // The router tells the kind of link by its leading marker, whatever the values after it
        // hold.
        FUZZ_CHECK(routers().differences.TipoDeEnlace(link) == Marcador::TCorigen);
        const std::optional<DatosOrigen> r = LeerEnlaceOrigen(link);
        FUZZ_CHECK(r.has_value());
        FUZZ_CHECK(r->TcOrigen == d.TcOrigen && r->CpteOrigen == d.CpteOrigen && r->Cuenta == d.Cuenta);
    } else {
        const DatosAsiento d{v[0], v[1], v[2], v[3], v[4]};
        Written w;
        w.add(Marcador::VerAsientoTC, d.TC);
        w.add(Marcador::Sucursal, d.Sucursal);
        w.add(Marcador::Numero, d.Numero);
        w.add(Marcador::Letra, d.Letra);
        w.add(Marcador::Cuenta, d.Cuenta);
        FUZZ_CHECK(w.text == EnlaceVerAsiento(d));
        const QString link = clicked(w);
        FUZZ_CHECK(routers().differences.TipoDeEnlace(link) == Marcador::VerAsientoTC);
        const std::optional<DatosAsiento> r = LeerEnlaceVerAsiento(link);
        FUZZ_CHECK(r.has_value());
        FUZZ_CHECK(r->TC == d.TC && r->Sucursal == d.Sucursal && r->Numero == d.Numero && r->Letra == d.Letra);
        FUZZ_CHECK(r->Cuenta == d.Cuenta);
    }
    return 0;
}
