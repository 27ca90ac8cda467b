// Voucher printing against a recording report printer: copies and labels, destinations, the
// company's formulas and the payment footer, the family's selection, the entries of accounting
// vouchers, the station's printer settings, the report-file choice and its warnings.

#include "printing/ArchivosReporte.h"
#include "printing/DatosEmpresa.h"
#include "printing/ImpresionAsientos.h"
#include "printing/ImpresionComprobante.h"
#include "printing/ImpresoraComprobante.h"

#include "MotorGrabador.h"
#include "PruebaImpresion.h"

#include "platform/dialogs/MessageService.h"
#include "startup/MotorImpresion.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>

#include <initializer_list>
#include <memory>
#include <utility>

using namespace printing;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Replaces the report printer with one that records each call, so a test can read which form,
// printer, destination, formulas and selection were asked for. The helpers below fill the
// configuration tables and call the printing code; what they set lives in process-wide objects or
// the test database.
class Impresion : public PruebaImpresion {
protected:
    void SetUp() override
    {
        PruebaImpresion::SetUp();
        auto grabador = std::make_unique<MotorGrabador>();
        // The raw pointer is taken before ownership moves to the startup module; afterwards the
        // unique_ptr is empty and this is the tests' only way to the recorder.
        motor = grabador.get();
        startup::InstalarMotorImpresion(std::move(grabador));
        // The user is lower case here and upper case in the session's station. The two are used in
        // different places: configuration rows are looked up as "PC01|juan", while report
        // selections carry "PC01|JUAN".
        suite::Sistema().setIdentidad(q("PC01"), q("juan"));
        startup::sesion().Estacion = q("PC01|JUAN");
        startup::sesion().CadenaDSN = q("DSN=demo");
        // Messages pile up in a singleton, so those of an earlier test would spoil the counts
        // checked below.
        dialogs::MessageService::instance().clearShown();
        ajuste(q("NOMBRE"), q("ACME SA"));
        ajuste(q("cuit"), q("30-12345678-9"));
    }
    void TearDown() override
    {
        // Ends the life of the recorder, so motor must not be used from here on.
        startup::LiberarMotorImpresion();
        suite::Sistema().setIdentidad(QString(), QString());
        PruebaImpresion::TearDown();
    }

    // An empty form file in the program folder; its full path.
    QString forma(const QString& nombre)
    {
        // Only the file's existence and name count, as the recorder never has to open a report.
        const QString ruta = carpetaPrograma + QLatin1Char('/') + nombre;
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        return ruta;
    }
    // The same path as forma builds, but without creating the file; used for expected names and
    // for forms that must not exist.
    QString P(const QString& nombre) const { return carpetaPrograma + QLatin1Char('/') + nombre; }

    // Registers the forms of a report name, one column for each copy. Columns beyond the given
    // list are stored as NULL, which lets a test check what replaces an empty column.
    void reportes(const QString& nombre, const QStringList& archivos)
    {
        QVariantList v{nombre};
        for (int i = 0; i < 4; ++i) { v << (i < archivos.size() ? QVariant(archivos[i]) : QVariant()); }
        testdb::SinRegistro sinRegistro;
        ado().ExecuteBound(q("INSERT INTO TA_REPORTES (NOMBRE, ARCHIVO, ARCHIVO2, ARCHIVO3, ARCHIVO4) VALUES (?, ?, ?, ?, ?)"), v);
    }
    // Adds a printer settings row for a type and letter. A null usuario makes it the general row,
    // and a "machine|user" text makes it that station's. The number of copies is passed as text,
    // because the column may hold words after the number.
    void configuracion(const QString& tc, const QString& letra, const QVariant& usuario, const QString& impresora,
                       const QString& copias, const QString& destino)
    {
        testdb::SinRegistro sinRegistro;
        ado().ExecuteBound(q("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, IMPRESORA, CANTCOPIAS, CANTLINEAS, DESTINODEFAULT) "
                             "VALUES (?, ?, ?, ?, ?, '0', ?)"),
                           {tc, letra, usuario, impresora, copias, destino});
    }
    // Registers a voucher type under a system such as STOCK, CONTABLE or Compras, which changes
    // how vouchers of that type are printed or which form they take.
    void tipo(const QString& codigo, const QString& sistema)
    {
        testdb::SinRegistro sinRegistro;
        ado().ExecuteBound(q("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA) VALUES (?, 1, ?)"), {codigo, sistema});
    }

    // Collects the arguments that ImprimirComprobante may change, so a test can inspect them after
    // the call. A destination of -1 leaves the choice to the station's settings.
    struct Salida {
        QStringList orden{QString()};
        QString seleccion;
        std::int16_t destino = -1;
        bool contable = false;
    };
    // Calls the printing code with fresh arguments and returns them as it left them. Without a
    // report, the voucher type is passed in its place, which leaves the form to the report table
    // or the defaults; a full path names one form.
    Salida imprimir(const QString& tc, const QString& id, const QString& formulario = q("Todos"), std::int16_t destino = -1,
                    bool sinId = false, const QString& fecha = QString(), const QString& reporte = QString())
    {
        Salida s;
        s.destino = destino;
        ImprimirComprobante(tc, id, q("0"), reporte.isEmpty() ? tc : reporte, s.orden, s.seleccion, QStringList{QString()},
                            s.destino, sinId, fecha, formulario, s.contable, false);
        return s;
    }
    // The forms in the order they were printed, with paths cleaned so that differences in
    // separators do not fail a comparison.
    QStringList archivos() const
    {
        QStringList r;
        for (const MotorGrabador::Llamada& l : motor->llamadas) { r << QDir::cleanPath(l.reporte); }
        return r;
    }
    // Reads the same formula slot from each recorded call. The position counts from 1, so
    // formula(4) is index 3, where ordinary vouchers carry the copy label. A call with fewer
    // formulas than the position would be read out of range.
    QStringList formula(int posicion) const
    {
        QStringList r;
        for (const MotorGrabador::Llamada& l : motor->llamadas) { r << l.formulas[posicion - 1]; }
        return r;
    }

    // Not owned; valid between SetUp and TearDown.
    MotorGrabador* motor = nullptr;
};

} // namespace

TEST_F(Impresion, SixCopiesPrintFormsOneToFourWithTheirLabelsOnTheStationPrinter)
{
    QStringList formas;
    for (int i = 1; i <= 4; ++i) { formas << forma(QStringLiteral("F%1.rpt").arg(i)); }
    reportes(q("FC-A"), formas);
    configuracion(q("FC"), q("A"), QVariant(), q("HP LaserJet | LPT1"), q("6"), q("Impresora"));

    const Salida s = imprimir(q("FC"), q("000100000012A"));
    // Copies beyond the fourth reuse the last form, so six copies print F1, F2, F3 and then F4
    // three times. The labels stop changing one step earlier, at the third copy.
    EXPECT_EQ(archivos(), (QStringList{formas[0], formas[1], formas[2], formas[3], formas[3], formas[3]}));
    EXPECT_EQ(formula(4), (QStringList{q("Encabezado = 'ORIGINAL'"), q("Encabezado = 'DUPLICADO'"), q("Encabezado = 'TRIPLICADO'"),
                                       q("Encabezado = 'TRIPLICADO'"), q("Encabezado = 'TRIPLICADO'"),
                                       q("Encabezado = 'TRIPLICADO'")}));
    EXPECT_TRUE(formula(1).first().isNull());
    EXPECT_EQ(s.destino, motor->DestinoImpresora());
    // The blanks around the bar are trimmed and the printer's name is sent twice, followed by the
    // port.
    EXPECT_EQ(motor->llamadas.first().impresora, q("HP LaserJet|HP LaserJet|LPT1"));
    EXPECT_EQ(motor->llamadas.first().cadena, q("DSN=demo"));
    // Voucher printing leaves 30 here; the accounting entries further down leave 10.
    EXPECT_EQ(motor->ValorFinal(), 30);
    EXPECT_FALSE(s.contable);
}

TEST_F(Impresion, TheDestinationTextDecidesWhenTheCallerLeavesItOpen)
{
    reportes(q("FC-A"), {forma(q("F1.rpt"))});
    struct Caso {
        const char* destino;
        int codigo;       // -2: nothing printed
    };
    MotorGrabador m;
    // "Ninguno" still shows the voucher on the screen, and an unknown text gives code 0. The last
    // two texts divert the voucher away from the report printer, so no call is recorded.
    for (const Caso& c : {Caso{"Ninguno", m.DestinoPantalla()}, Caso{"Pantalla", m.DestinoPantalla()},
                          Caso{"E-M@ail", m.DestinoCorreo()}, Caso{"xyz", 0}, Caso{"Selectivo", -2},
                          Caso{"Controlador Fiscal:", -2}}) {
        // Leaves a single settings row in each round, so the destination under test is the one
        // that is read.
        ejecutar(q("DELETE FROM TA_CONFIG_IMP_CPTE"));
        configuracion(q("FC"), q("A"), QVariant(), QString(), q("1"), q(c.destino));
        motor->llamadas.clear();
        // Reset so that the 30 checked below is known to come from this round, including rounds
        // that print nothing.
        motor->setValorFinal(0);
        const Salida s = imprimir(q("FC"), q("000100000012A"));
        EXPECT_EQ(motor->ValorFinal(), 30) << c.destino;
        if (c.codigo == -2) {
            EXPECT_TRUE(motor->llamadas.isEmpty()) << c.destino;
        } else {
            EXPECT_EQ(s.destino, c.codigo) << c.destino;
            ASSERT_EQ(motor->llamadas.size(), 1) << c.destino;
            EXPECT_EQ(motor->llamadas[0].destino, c.codigo) << c.destino;
        }
    }
}

TEST_F(Impresion, AFileDestinationOfTheCallerSkipsTheStationsDiversions)
{
    reportes(q("FC-A"), {forma(q("F1.rpt"))});
    configuracion(q("FC"), q("A"), QVariant(), QString(), q("3"), q("Selectivo"));
    // With the destination left open, "Selectivo" would print nothing, as the test above shows. A
    // file destination given by the caller goes ahead, and the row still supplies its three
    // copies.
    const Salida s = imprimir(q("FC"), q("000100000012A"), q("Todos"), std::int16_t(motor->DestinoArchivo()));
    EXPECT_EQ(s.destino, motor->DestinoArchivo());
    EXPECT_EQ(archivos().size(), 3);
}

TEST_F(Impresion, TheCompanysFormulasAndThePaymentFooter)
{
    // The phone has blanks around it to show that they are trimmed, and CONDIVA holds a code whose
    // description is looked up in TA_CONDIVA.
    for (const auto& [clave, valor] : std::initializer_list<std::pair<const char*, const char*>>{{"CALLE", "Av. Roca"}, {"NUMERO", "123"}, {"PISO", "1"}, {"Departamento", "B"},
                                       {"LOCALIDAD", "Salta"}, {"CPOSTAL", "4400"}, {"TELEFONO", " 555 "}, {"CONDIVA", "1"}}) {
        ajuste(q(clave), q(valor));
    }
    ejecutar(q("INSERT INTO TA_CONDIVA (CODIGO, DESCRIPCION) VALUES ('1', 'Responsable Inscripto')"));
    reportes(q("FC-A"), {forma(q("F1.rpt"))});

    imprimir(q("FC"), q("000100000012A"));
    // These formulas are loaded into the engine apart from those passed with each print call. The
    // floor is preceded by two blanks, the eighth and tenth entries are empty, and the footer
    // shows 0 because no payment has been applied to the voucher.
    EXPECT_EQ(motor->cargadas,
              (QStringList{q("NombreEmpresa = 'ACME SA'"), q("Direccion = 'Av. Roca 123  1 B'"), q("Localidad= 'Salta'"),
                           q("CodigoPostal= '4400'"), q("Telefono= 'Telefono:555'"), q("Condicion IVA= 'IVA:Responsable Inscripto'"),
                           q("CUIT= 'CUIT:30-12345678-9'"), q(""), q("PieDePagina = 'Su pago:  0  '"), q("")}));

    // A stock voucher gets no company formulas.
    tipo(q("AJP"), q("STOCK"));
    imprimir(q("AJP"), q("000100000007X"));
    EXPECT_EQ(motor->cargadas, QStringList{QString()});
}

TEST_F(Impresion, TheFamilysSelectionLimitsTheReportToTheVoucherAndStation)
{
    reportes(q("FC-A"), {forma(q("F1.rpt"))});
    const Salida s = imprimir(q("FC"), q("000100000012A"));
    // The type is padded to four characters, as in 'FC  ', and the complement is compared as a
    // number without quotes.
    EXPECT_EQ(s.seleccion, q(" {V_MV_CPTE.TC} = 'FC  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000012A' AND "
                             "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = 'PC01|JUAN'"))
        << "the station, as the print data writes it";
    ASSERT_EQ(motor->llamadas.size(), 1);
    EXPECT_EQ(motor->llamadas[0].seleccion, s.seleccion);
    // With sinId the report is limited by type alone: voucher, complement and station all leave
    // the selection.
    EXPECT_EQ(imprimir(q("FC"), q("000100000012A"), q("Todos"), -1, true).seleccion, q(" {V_MV_CPTE.TC} = 'FC  '"));

    // A stock voucher: its own view, no sort field, the stock report.
    tipo(q("AJP"), q("STOCK"));
    const Salida stock = imprimir(q("AJP"), q("000100000007X"));
    // Here the type is not padded, there is no complement or station, and a blank closes the text.
    // The comparison is exact, so these blanks count.
    EXPECT_EQ(stock.seleccion, q(" {V_MV_STOCK.TC} = 'AJP' AND {V_MV_STOCK.IDCOMPROBANTE} = '000100000007X' "));
    EXPECT_EQ(stock.orden, QStringList{QString()});

    // A payment discards what came in; a quote in a value cannot end the literal.
    startup::sesion().Estacion = q("PC01|O'HARA");
    Salida pago;
    pago.seleccion = q("{X.Y} = 1");
    // Called directly because imprimir starts with an empty selection, and this case needs one
    // already filled in.
    ImprimirComprobante(q("PG"), q("000100000045X"), q("0"), q("PG"), pago.orden, pago.seleccion, QStringList{QString()},
                        pago.destino, false, QString(), q("Todos"), pago.contable, false);
    EXPECT_EQ(pago.seleccion, q("{AUX_MV_CPTE.TC} = 'PG  ' AND {AUX_MV_CPTE.USUARIO} = 'PC01|O''HARA' AND  "
                                "{AUX_MV_CPTE.IDCOMPROBANTE} = '000100000045X' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0"));
}

TEST_F(Impresion, AnAccountingVoucherPrintsItsEntriesInstead)
{
    ajuste(q("NOMBRE"), q("ACME SA"));
    // Four rows make three groups: the first two share period 2025, month 3 and entry 15 and print
    // once, entry 16 prints apart, and the last row has period 0 and another date. NCPE is not
    // registered with tipo, so it counts as an accounting voucher by itself.
    ejecutar(q("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO]) VALUES "
               "('NCPE', '0001', '00000045', 'A', 1, '2025-03-10', 2025, 3, 15),"
               "('NCPE', '0001', '00000045', 'A', 2, '2025-03-10', 2025, 3, 15),"
               "('NCPE', '0001', '00000045', 'A', 3, '2025-03-10', 2025, 3, 16),"
               "('NCPE', '0001', '00000045', 'A', 1, '2025-04-01', 0, 4, 2)"));
    // Cleared so that the 10 checked further down is known to come from this call.
    motor->setValorFinal(0);
    // No date: every entry of the voucher.
    Salida s = imprimir(q("NCPE"), q("000100000045A"));
    EXPECT_TRUE(s.contable);
    ASSERT_EQ(motor->llamadas.size(), 3);
    const MotorGrabador::Llamada& l = motor->llamadas[0];
    EXPECT_EQ(l.reporte, q("Asientos"));
    EXPECT_EQ(l.orden, QStringList{QString()});
    EXPECT_EQ(l.formulas.mid(0, 2), (QStringList{q("EMPRESA = 'ACME SA'"), q("ENQUEMONEDA = '1'")}));
    EXPECT_EQ(l.subreportes, (QStringList{q(""), q(""), q("")}));
    EXPECT_EQ(l.destino, motor->DestinoPantalla());
    EXPECT_TRUE(l.pedirImpresora);
    QStringList selecciones;
    for (const MotorGrabador::Llamada& c : motor->llamadas) { selecciones << c.seleccion; }
    // Sorted because the order in which the entries are printed is not part of what is checked.
    selecciones.sort();
    // With a period, the selection also names month and entry number. The row with period 0 gives
    // the third text, which has only type, branch, number and letter.
    EXPECT_EQ(selecciones,
              (QStringList{q("{MV_ASIENTOS.PERIODO} = '2025' AND {MV_ASIENTOS.TC} = 'NCPE' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND "
                             "{MV_ASIENTOS.NUMERO} = '00000045' AND {MV_ASIENTOS.LETRA} = 'A' AND {MV_ASIENTOS.MES_OPERATIVO} = 3 AND "
                             "{MV_ASIENTOS.NUMERO ASIENTO} = 15"),
                           q("{MV_ASIENTOS.PERIODO} = '2025' AND {MV_ASIENTOS.TC} = 'NCPE' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND "
                             "{MV_ASIENTOS.NUMERO} = '00000045' AND {MV_ASIENTOS.LETRA} = 'A' AND {MV_ASIENTOS.MES_OPERATIVO} = 3 AND "
                             "{MV_ASIENTOS.NUMERO ASIENTO} = 16"),
                           q("{MV_ASIENTOS.TC} = 'NCPE' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND {MV_ASIENTOS.NUMERO} = '00000045' "
                             "AND {MV_ASIENTOS.LETRA} = 'A'")}));
    EXPECT_EQ(motor->ValorFinal(), 10);

    // A date keeps the entries of that day; the cost-centre report wins.
    motor->llamadas.clear();
    // The date is read day first: 01/04/2025 is the first of April, which only the fourth row has,
    // so one report remains of the three.
    s = imprimir(q("NCPE"), q("000100000045A"), q("Asientos con Centro de Costo"), -1, false, q("01/04/2025"));
    ASSERT_EQ(motor->llamadas.size(), 1);
    EXPECT_EQ(motor->llamadas[0].reporte, q("AsientoCCosto"));
    EXPECT_EQ(motor->llamadas[0].subreportes[0], q("AsientoSueldosCC"));

    // A type registered as an accounting one.
    tipo(q("AJC"), q("CONTABLE"));
    motor->llamadas.clear();
    // The flag reports that the voucher was handled as accounting, even though it has no entries
    // and nothing was printed.
    EXPECT_TRUE(imprimir(q("AJC"), q("000100000001A")).contable);
    EXPECT_TRUE(motor->llamadas.isEmpty());
}

TEST_F(Impresion, AMissingFormIsToldAndThatCopyIsSkipped)
{
    // The default form exists, yet it does not stand in for a form named by the caller: the copy
    // is skipped and the operator is told.
    forma(q("FC-A.rpt"));
    imprimir(q("FC"), q("000100000012A"), P(q("NoEsta.rpt")));
    EXPECT_TRUE(motor->llamadas.isEmpty());
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    EXPECT_EQ(dialogs::MessageService::instance().shown()[0].text, q("No se encuentra el Formulario ") + P(q("NoEsta.rpt")));
    EXPECT_EQ(dialogs::MessageService::instance().shown()[0].title, q("Atención"));

    // A named form prints once, whatever the copies, in any letter case.
    forma(q("UNO.RPT"));
    configuracion(q("FC"), q("A"), QVariant(), QString(), q("3"), q("Pantalla"));
    // The row asks for three copies, but one print is expected. The name is matched without regard
    // to case, and the engine receives the name as it is on disk.
    imprimir(q("FC"), q("000100000012A"), P(q("uno.rpt")));
    EXPECT_EQ(archivos(), QStringList{P(q("UNO.RPT"))});
}

TEST_F(Impresion, OnTheScreenTheSameFormShowsOnce)
{
    const QString f = forma(q("F1.rpt"));
    // The first two copies share a form. On the screen the second adds nothing and is dropped,
    // while a printer or a file gets one print for every copy, as the tests above show.
    reportes(q("FC-A"), {f, f, forma(q("F3.rpt"))});
    configuracion(q("FC"), q("A"), QVariant(), QString(), q("3"), q("Pantalla"));
    imprimir(q("FC"), q("000100000012A"));
    EXPECT_EQ(archivos(), (QStringList{f, P(q("F3.rpt"))}));
}

TEST_F(Impresion, AnElectronicInvoiceGetsItsOwnFormulasAndCopies)
{
    // No printer settings row is added here, so the two prints expected below come from
    // copias_efactura.
    for (const auto& [clave, valor] : std::initializer_list<std::pair<const char*, const char*>>{{"CALLE", "Roca"}, {"NUMERO", "1"}, {"CPOSTAL", "4400"}, {"Localidad", "Salta"},
                                       {"PROVINCIA", "Salta"}, {"TELEFONO", "555"}, {"NROINGRESOSBRUTOS", " 12 "},
                                       {"INICIOACTIVIDADES", "01/01/2000"}, {"copias_efactura", "2"}}) {
        ajuste(q(clave), q(valor));
    }
    reportes(q("FC-A"), {forma(q("F1.rpt")), forma(q("F2.rpt"))});
    // A row in this table is what makes the voucher electronic; type and letter are those of an
    // ordinary invoice.
    ejecutar(q("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE) VALUES ('FC', '000100000012A')"));
    imprimir(q("FC"), q("000100000012A"));
    ASSERT_EQ(motor->llamadas.size(), 2);
    // The formula names do not tell their content here: Localidad carries the gross income
    // registration, Direccion the start of activities, Encabezado the whole address line and
    // CodigoPostal the copy label. The second call is read, hence DUPLICADO.
    EXPECT_EQ(motor->llamadas[1].formulas,
              (QStringList{q("NombreEmpresa='ACME SA'"), q("Localidad='Ingresos Brutos: 12'"),
                           q("Direccion='Inicio de Actividades: 01/01/2000'"),
                           q("Encabezado='Roca 1 (4400) Salta - Salta Tel:555'"), q("CodigoPostal='DUPLICADO'")}));
}

// The company's values carry their caption and marks only when they have a value: an address
// line without postcode, town, province or phone has no "()", "-" or "Tel:" standing alone, and
// an empty registration, start date, phone, VAT condition or tax number prints nothing.
TEST_F(Impresion, EmptyCompanyValuesLeaveNoCaptionOrMark)
{
    // A code with no row in TA_CONDIVA, so no description is found and the VAT caption must
    // disappear with it.
    ajuste(q("CONDIVA"), q("9"));
    reportes(q("FC-A"), {forma(q("F1.rpt"))});
    ejecutar(q("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE) VALUES ('FC', '000100000012A')"));
    // A set of company values and the address line they should give; that line also names the case
    // when a check fails.
    struct Caso {
        std::initializer_list<std::pair<const char*, const char*>> ajustes;
        const char* domicilio;
    };
    // A mark appears only between parts that exist: a street and a province give "Roca - Salta",
    // but a province alone gives "Salta" without the dash. With no values at all the line is
    // empty.
    for (const Caso& c : {Caso{{}, ""},
                          Caso{{{"CALLE", "Roca"}, {"NUMERO", "1"}}, "Roca 1"},
                          Caso{{{"CALLE", "Roca"}, {"PROVINCIA", "Salta"}}, "Roca - Salta"},
                          Caso{{{"CPOSTAL", "4400"}, {"TELEFONO", "555"}}, "(4400) Tel:555"},
                          Caso{{{"Localidad", "Salta"}, {"PROVINCIA", "Salta"}, {"TELEFONO", "555"}}, "Salta - Salta Tel:555"},
                          Caso{{{"PROVINCIA", "Salta"}}, "Salta"}}) {
        SCOPED_TRACE(c.domicilio);
        // Clears what the round before wrote. Without this a street or phone of one case would
        // appear in the address line of the next.
        for (const char* clave : {"CALLE", "NUMERO", "CPOSTAL", "Localidad", "PROVINCIA", "TELEFONO"}) { ajuste(q(clave), QString()); }
        for (const auto& [clave, valor] : c.ajustes) { ajuste(q(clave), q(valor)); }
        motor->llamadas.clear();
        imprimir(q("FC"), q("000100000012A"));
        ASSERT_EQ(motor->llamadas.size(), 1);
        EXPECT_EQ(motor->llamadas[0].formulas,
                  (QStringList{q("NombreEmpresa='ACME SA'"), q("Localidad=''"), q("Direccion=''"), q("Encabezado='%1'").arg(q(c.domicilio)),
                               q("CodigoPostal='ORIGINAL'")}));
        EXPECT_TRUE(motor->cargadas.contains(q("Condicion IVA= ''"))) << motor->cargadas.join(u'|').toStdString();
        // The expected line contains 555 just in the cases that set a phone, so it tells whether
        // the captioned phone or the empty formula below must have been loaded.
        EXPECT_EQ(motor->cargadas.contains(q("Telefono= 'Telefono:555'")), QString::fromUtf8(c.domicilio).contains(q("555")))
            << motor->cargadas.join(u'|').toStdString();
        EXPECT_EQ(motor->cargadas.contains(q("Telefono= ''")), !QString::fromUtf8(c.domicilio).contains(q("555")))
            << motor->cargadas.join(u'|').toStdString();
    }
}

TEST_F(Impresion, AnOrderNotePrintsAgainOnEachRowsPrinterForItsItems)
{
    reportes(q("NP-X"), {forma(q("NP.rpt"))});
    configuracion(q("NP"), q("X"), QVariant(), QString(), q("2"), q("Impresora"));
    // One order with two items of different groups: A1 belongs to 10 and A2 to 20. The codes are
    // stored padded with blanks and still have to match the unpadded groups of the settings below.
    ejecutar(q("INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO, UNEGOCIO) VALUES ('NP', '000100000003X', 1, '1   ');"
               "INSERT INTO V_MA_ARTICULOS (IDARTICULO, IDRUBRO) VALUES ('A1', '10  '), ('A2', '20  ');"
               "INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO) VALUES "
               "('NP', '000100000003X', 1, 'A1'), ('NP', '000100000003X', 1, 'A2');"));
    // Each NPS_IMPRESION_ setting names a printer, and its VALORAUX lists the item groups sent
    // there, each closed by a bar. The first matches A1. The second lists no group and the third a
    // group absent from the order, so neither prints.
    ajuste(q("NPS_IMPRESION_COCINA"), q("Cocina|LPT2"));
    ado().ExecuteBound(q("UPDATE TA_CONFIGURACION SET VALORAUX = ? WHERE CLAVE = 'NPS_IMPRESION_COCINA'"), {q("10|")});
    ajuste(q("NPS_IMPRESION_VACIA"), q("Nada|LPT3"));
    ado().ExecuteBound(q("UPDATE TA_CONFIGURACION SET VALORAUX = ? WHERE CLAVE = 'NPS_IMPRESION_VACIA'"), {q("|")});
    ajuste(q("NPS_IMPRESION_OTRA"), q("Otra"));
    ado().ExecuteBound(q("UPDATE TA_CONFIGURACION SET VALORAUX = ? WHERE CLAVE = 'NPS_IMPRESION_OTRA'"), {q("99|")});

    imprimir(q("NP"), q("000100000003X"));
    // Two copies, each printed on the station's printer and then on the kitchen one: calls 0 and 2
    // are the whole order, 1 and 3 the kitchen's part. The kitchen print keeps the label of the
    // copy it follows.
    ASSERT_EQ(motor->llamadas.size(), 4);
    EXPECT_EQ(motor->llamadas[1].impresora, q("Cocina|Cocina|LPT2"));
    EXPECT_EQ(motor->llamadas[1].formulas[3], q("Encabezado = 'ORIGINAL'"));
    // The kitchen print narrows the selection of the whole order by adding a condition on its
    // items, so it stays within the same voucher.
    EXPECT_TRUE(motor->llamadas[1].seleccion.startsWith(motor->llamadas[0].seleccion + q(" AND (")));
    EXPECT_TRUE(motor->llamadas[1].seleccion.contains(q("{AUX_MV_CPTE.IDARTICULO} = 'A1'")));
    EXPECT_FALSE(motor->llamadas[1].seleccion.contains(q("'A2'")));
    EXPECT_EQ(motor->llamadas[3].formulas[3], q("Encabezado = 'DUPLICADO'"));
}

TEST_F(Impresion, TheStationsRowWinsOverTheGeneralOne)
{
    configuracion(q("FC"), q("A"), QVariant(), q("General|LPT1"), q("1"), q("Pantalla"));
    configuracion(q("FC"), q("A"), q("PC01|juan"), q("HP|LPT1"), q("3 copias"), q("Impresora"));
    QString impresora;
    // Starting values that differ from the expected ones, so a result that is never written shows
    // up as a failure.
    std::int16_t copias = -1;
    std::int16_t lineas = 7;
    QString destino = q("antes");
    QString usuario;
    // With an empty usuario the station is taken from the identity, machine and user joined by a
    // bar, and is handed back in the same argument. "3 copias" is read as 3.
    ObtieneImpresoraComprobante(q("FC"), q("A"), impresora, copias, lineas, destino, usuario);
    EXPECT_EQ(impresora, q("HP|LPT1"));
    EXPECT_EQ(copias, 3);
    EXPECT_EQ(destino, q("Impresora"));
    EXPECT_EQ(usuario, q("PC01|juan"));

    // A station without a row of its own falls back to the general row, the one with a null
    // USUARIO.
    usuario = q("OTRA|MAQUINA");
    ObtieneImpresoraComprobante(q("FC"), q("A"), impresora, copias, lineas, destino, usuario);
    EXPECT_EQ(impresora, q("General|LPT1"));

    // No row exists for this type and letter: printer and copies are cleared instead of keeping
    // the values of the call before.
    ObtieneImpresoraComprobante(q("NC"), q("B"), impresora, copias, lineas, destino, usuario);
    EXPECT_EQ(impresora, QString());
    EXPECT_EQ(copias, 0);
    EXPECT_EQ(lineas, 0);          // the last row's
    EXPECT_EQ(destino, q("Pantalla"));
}

TEST_F(Impresion, CompanyDataAndWhatWasPaid)
{
    // Business units kept right-aligned, as the suite keeps them; the unit asked for comes in one character.
    ejecutar(q("INSERT INTO V_TA_UnidadNegocio (CODIGO, RAZON_SOCIAL, CUIT) VALUES ('   1', 'Sucursal Norte', ''),"
               "('   2', 'Sucursal Sur', '30-2'), ('   3', '', '30-3')"));
    struct Caso {
        const char* unidad;
        const char* razon;
        const char* cuit;
    };
    // A unit that is empty or unknown gives the company's data. Unit 1 has a name but no tax
    // number, and then its name is not used either. Unit 3 has a tax number but no name, and takes
    // just the name from the company.
    for (const Caso& c : {Caso{"", "ACME SA", "30-12345678-9"}, Caso{"9", "ACME SA", "30-12345678-9"},
                          Caso{"1", "ACME SA", "30-12345678-9"}, Caso{"2", "Sucursal Sur", "30-2"}, Caso{"3", "ACME SA", "30-3"}}) {
        QString razon;
        QString cuit;
        ObtenerRazonSocialUNegocio(q(c.unidad), razon, cuit);
        EXPECT_EQ(razon, q(c.razon)) << c.unidad;
        EXPECT_EQ(cuit, q(c.cuit)) << c.unidad;
    }

    // The receipt CBCT is linked to the invoice through MV_APLICACION, whose origin columns hold
    // the voucher id in parts: 000100000012A is branch 0001, number 00000012, letter A. The
    // payment method of each account decides whether an entry counts as cash (EF) or card (TJ).
    ejecutar(q("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO) VALUES ('C1', 'CAJA A', 'EF'), ('C2', 'CAJA B', 'EF'), "
               "('T1', 'VISA', 'TJ'), ('C9', 'CHEQUES', 'CH');"
               "INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN) "
               "VALUES ('CBCT', '0001', '00000009', 'X', 'FC', '0001', '00000012', 'A');"
               "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE) VALUES "
               "('CBCT', '0001', '00000009', 'X', 1, 'C1', 'D', 100),"
               "('CBCT', '0001', '00000009', 'X', 2, 'C2', 'D', 50),"
               "('CBCT', '0001', '00000009', 'X', 3, 'C1', 'H', 30),"
               "('CBCT', '0001', '00000009', 'X', 4, 'T1', 'D', 200),"
               "('CBCT', '0001', '00000009', 'X', 5, 'C9', 'D', 999)"));
    base::Currency efectivo;
    base::Currency tarjeta;
    QString enEfectivo;
    QString conTarjeta;
    ObtenerPagoComprobante(q("FC"), q("000100000012A"), efectivo, tarjeta, enEfectivo, conTarjeta);
    // Debits add and credits subtract: 100 + 50 - 30 = 120. The 999 in cheques enters neither
    // total.
    EXPECT_EQ(efectivo, base::Currency::fromUnits(120));
    EXPECT_EQ(enEfectivo, q("CAJA A"));      // A, B, A: the last is compared with the first
    EXPECT_EQ(tarjeta, base::Currency::fromUnits(200));
    EXPECT_EQ(conTarjeta, q("VISA"));
}

TEST_F(Impresion, TheReportTableChoosesTheFormsOfACopy)
{
    const QString estacion = forma(q("Estacion.rpt"));
    const QString general = forma(q("General.rpt"));
    const QString dos = forma(q("Dos.rpt"));
    forma(q("FC-A.rpt"));
    // The station is written in front of the report name, with the user in lower case as in the
    // identity.
    reportes(q("PC01|juan|FC-A"), {estacion});
    reportes(q("FC-A"), {general, QString(), dos});

    Formularios copias;
    // An empty station text means the current one, so its row is found before the plain row.
    EXPECT_EQ(NombreReporte(q("FC-A"), QString(), &copias, QString()), estacion);
    EXPECT_EQ(copias[1], P(q("FC-A.rpt")));    // the station row's empty column: the default form
    // Another station text reads the plain row as the row of the name: empty columns are the default form.
    EXPECT_EQ(NombreReporte(q("FC-A"), q("X"), &copias, QString()), general);
    EXPECT_EQ(copias, (Formularios{general, P(q("FC-A.rpt")), dos, P(q("FC-A.rpt"))}));
    // Without a station row, the plain row's empty columns repeat the copy before.
    ejecutar(q("DELETE FROM TA_REPORTES WHERE NOMBRE LIKE 'PC01|%'"));
    EXPECT_EQ(NombreReporte(q("FC-A"), QString(), &copias, QString()), general);
    // The second column is empty and repeats General, the third names Dos, and the fourth is empty
    // and repeats Dos. The default form exists but is not used.
    EXPECT_EQ(copias, (Formularios{general, general, dos, dos}));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());

    // A bare name is a file of the program folder.
    forma(q("FacturaB.rpt"));
    reportes(q("FC-B"), {q("FacturaB")});
    // The copies may be left out with a null pointer when only the main form is wanted. The
    // extension is added to the bare name.
    EXPECT_EQ(NombreReporte(q("FC-B"), q("X"), nullptr, QString()), P(q("FacturaB.rpt")));
}

TEST_F(Impresion, WithoutARowTheTypesFormAndWarningsForWhatIsMissing)
{
    // With no row and no form for NC-B, the letter is dropped and the type's own form serves for
    // the main report and all four copies, without a warning.
    const QString nc = forma(q("NC.RPT"));
    Formularios copias;
    EXPECT_EQ(NombreReporte(q("NC-B"), QString(), &copias, QString()), nc);
    EXPECT_EQ(copias, (Formularios{nc, nc, nc, nc}));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());

    // The path comes back although OPG.rpt does not exist either, so a caller cannot take the
    // result as proof that the file is there.
    EXPECT_EQ(VerificarArchivoReporte(QString(), q("OPG")), P(q("OPG.rpt")));
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    const dialogs::ShownMessage& m = dialogs::MessageService::instance().shown()[0];
    EXPECT_EQ(m.title, q("Aviso al Operador"));
    EXPECT_EQ(m.style, dialogs::vbCritical);
    const QString carpeta = carpetaPrograma + QLatin1Char('/');
    // The empty name still goes through the folder and the extension, which is why the message
    // shows a bare ".rpt" before the type.
    EXPECT_EQ(m.text, q("No se encuentra el Archivo ") + carpeta + q(".rpt (OPG) por favor verifique la configuración de Reportes\r\n"
                                                                     " Se tomara en su lugar el formulario ") +
                          carpeta + q("OPG.rpt"));

    // Forms that do not exist are announced every time they are named: the main form and the
    // first copy (the row's), the other copies (the default form), five times.
    reportes(q("ND-B"), {q("Falta")});
    dialogs::MessageService::instance().clearShown();
    // Neither the row's form nor the default one exists, and the default path is returned all the
    // same.
    EXPECT_EQ(NombreReporte(q("ND-B"), q("X"), &copias, QString()), P(q("ND-B.rpt")));
    EXPECT_EQ(copias, (Formularios{P(q("ND-B.rpt")), P(q("ND-B.rpt")), P(q("ND-B.rpt")), P(q("ND-B.rpt"))}));
    EXPECT_EQ(dialogs::MessageService::instance().shown().size(), 5);

    // A purchase type takes the purchase form.
    tipo(q("OPG"), q("Compras"));
    // The same call as above now finds a form, because the type is registered under Compras; no
    // warning is raised.
    const QString compras = forma(q("CpteCompras.RPT"));
    dialogs::MessageService::instance().clearShown();
    EXPECT_EQ(VerificarArchivoReporte(QString(), q("OPG")), compras);
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(Impresion, ADeliveryNoteRTakesTheFormOfItsBusinessUnitsFolder)
{
    // The unit is kept right-aligned in the voucher and in the units' table.
    const QString unidad = prueba::carpetaNueva();
    QFile f(unidad + q("/RM-R.rpt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ado().ExecuteBound(q("INSERT INTO V_TA_UnidadNegocio (CODIGO, RUTA_REPORTE) VALUES ('   2', ?)"), {unidad});
    // Links the delivery note to unit 2, whose row gives the folder where its form is looked for.
    ejecutar(q("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, UNEGOCIO) VALUES ('RM', '000200000005R', 1, '   2')"));
    // The same form exists in the program folder too, so the checks show which of the two is
    // chosen.
    forma(q("RM-R.rpt"));
    Formularios copias;
    const QString principal = NombreReporte(q("RM-R"), QString(), &copias, q("000200000005R"));
    // The unit's folder replaces the form of the copies only; electronic vouchers, in the next
    // test, change the main form as well.
    EXPECT_EQ(QDir::cleanPath(copias[0]), QDir::cleanPath(unidad + q("/RM-R.rpt")));
    EXPECT_EQ(copias[3], copias[0]);
    EXPECT_EQ(QDir::cleanPath(principal), QDir::cleanPath(P(q("RM-R.rpt")))) << "the main form stays the configured one";
}

TEST_F(Impresion, AnElectronicVoucherTakesItsUnitsFormWithOrWithoutQr)
{
    const QString unidad = prueba::carpetaNueva();
    for (const char* n : {"eFC-A.RPT", "eFC-A_SINQR.RPT"}) {
        QFile f(unidad + QLatin1Char('/') + q(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The unit is found through its point of sale, 0001, which is how the voucher ids below begin,
    // and it is marked as using electronic invoices. No V_MV_CPTE row names a unit here.
    ado().ExecuteBound(q("INSERT INTO V_TA_UnidadNegocio (CODIGO, PDV, USAEFC, RUTA_REPORTE) VALUES ('1   ', '0001', 1, ?)"), {unidad});
    // Two dates on either side of the change: the voucher of 28 February 2021 takes the form
    // without QR, that of 1 March 2021 the one with it.
    ejecutar(q("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, FECHA_CPTE) VALUES ('FC', '000100000012A', '2021-02-28'),"
               "('FC', '000100000013A', '2021-03-01')"));
    forma(q("FC-A.rpt"));
    struct Caso {
        const char* id;
        const char* archivo;
    };
    for (const Caso& c : {Caso{"000100000012A", "eFC-A_SINQR.RPT"}, Caso{"000100000013A", "eFC-A.RPT"}}) {
        Formularios copias;
        const QString principal = NombreReporte(q("FC-A"), QString(), &copias, q(c.id));
        EXPECT_EQ(QDir::cleanPath(principal), QDir::cleanPath(unidad + QLatin1Char('/') + q(c.archivo))) << c.id;
        // The last copy follows the main form, so the unit's form replaces the program folder's
        // FC-A.rpt there too.
        EXPECT_EQ(copias[3], principal) << c.id;
    }
}
