/*
 * Decides by voucher type which records a report shows, how they are sorted and which forms print
 * them. The optional stock rule runs first, and the rule of the type then works on what it left.
 * Forms come from the callback buscar, which also fills the copy forms, while the report engine is
 * touched only to set a destination. Each lookup overwrites the report name, so the order of tests
 * and lookups matters.
 */
#include "printing/ReglasFamilia.h"

#include "printing/ComunesImpresion.h"

#include "platform/base/Vb.h"
#include "platform/report/ImpresorReportes.h"
#include "suite/Instancias.h"

namespace printing {

namespace {

// Compares whole texts without trimming, so the value has to arrive trimmed: "pec" matches PEC,
// "PEC " does not.
bool en(const QString& valor, std::initializer_list<const char*> lista)
{
    for (const char* item : lista) {
        if (valor.compare(QLatin1String(item), Qt::CaseInsensitive) == 0) { return true; }
    }
    return false;
}

} // namespace

bool EsReporteRetencion(const QString& reporte) { return en(base::Trim(reporte), {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS"}); }

void AplicarReglasFamilia(const ComprobanteFamilia& c, ImpresionFamilia& i, report::ImpresorReportes& motor, const BuscadorReportes& buscar)
{
    const QString id = base::Trim(c.IdComprobante);
    const QString tc4 = suite::Utilidades().RellenarCodigo(c.TC, 4);
    const QString tipoLetra = c.TC + QLatin1Char('-') + c.Letra;
    const QString lit = LiteralFormula(id);
    const QString complemento = NumeroFormula(c.IdComplemento);
    // The first condition goes in alone and a later one after " AND ", so a selection passed in is
    // narrowed. Rules that assign i.Seleccion directly drop what was there.
    const auto agregar = [&i](const QString& condicion) {
        i.Seleccion += (base::Trim(i.Seleccion).isEmpty() ? QString() : QStringLiteral(" AND ")) + condicion;
    };
    // Replaces the report name and the copy forms together. What depends on the earlier name, such
    // as retencion or ot2, has to be read before a family rule calls this.
    const auto reporte = [&](const QString& clave, const QString& estacion = QString(), const QString& idCpte = QString()) {
        i.Reporte = buscar(clave, estacion, &i.formularios, idCpte);
    };
    // Several rules write Orden[0], which an empty list does not have.
    if (i.Orden.isEmpty()) { i.Orden << QString(); }

    // The work does not end here: the rule of the type below still runs, adds its conditions to
    // these and may replace the STK5 form.
    if (c.EsStock) {
        agregar(QStringLiteral(" {V_MV_STOCK.TC} = ") + LiteralFormula(c.TC));
        if (!c.SinIdComprobante) { agregar(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = ") + lit + QLatin1Char(' ')); }
        i.Orden[0].clear();
        reporte(QStringLiteral("STK5"));
    }

    const QString tc = base::Trim(c.TC);
    // Taken after the stock rule but before the family's own lookup, so OPG and PG judge the name
    // in force at this point.
    const bool retencion = EsReporteRetencion(i.Reporte);
    if (en(tc, {"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "FP", "NP", "GF", "TK", "TKFC", "REC"})) {
        agregar(QStringLiteral(" {V_MV_CPTE.TC} = ") + LiteralFormula(tc4));
        if (!c.SinIdComprobante) {
            agregar(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + lit + QStringLiteral(" AND {V_MV_CPTE.IDCOMPLEMENTO} = ") +
                    complemento + QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = ") + LiteralFormula(c.Estacion));
        }
        const bool ot2 = base::Trim(i.Reporte).compare(QLatin1String("OT2"), Qt::CaseInsensitive) == 0;
        reporte(tipoLetra, QString(), id);
        if (ot2) {
            // Swaps the last four characters for "2.rpt": a form named "OT-X.rpt" becomes
            // "OT-X2.rpt". The main form and the copies have to change alike.
            const auto variante = [](const QString& f) { return f.left(f.size() - 4) + QStringLiteral("2.rpt"); };
            i.Reporte = variante(i.Reporte);
            for (QString& f : i.formularios) { f = variante(f); }
        }
    } else if (en(tc, {"OP"})) {
        agregar(QStringLiteral(" {V_MV_CPTE.TC} = ") + LiteralFormula(tc4));
        if (!c.SinIdComprobante) { agregar(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + lit + QLatin1Char(' ')); }
        i.Orden[0] = QStringLiteral("+{V_Mv_CpteInsumos.Id}");
        reporte(tipoLetra);
    } else if (en(tc, {"PE"})) {
        i.Orden[0].clear();
        reporte(QStringLiteral("ParteConsumoPE"));
    } else if (en(tc, {"IR"})) {
        agregar(QStringLiteral(" {V_MV_STOCK.TC} = 'IR'"));
        if (!c.SinIdComprobante) { agregar(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = ") + lit + QLatin1Char(' ')); }
        i.Orden[0].clear();
        reporte(QStringLiteral("IR-OC"));
    } else if (en(tc, {"PEC", "PECO", "PEBA", "PEBR"})) {
        if (en(tc, {"PEC"})) {
            // Only the text Impresora changes CodigoDestino; any other sends the engine to the
            // screen and leaves the code as it was.
            if (base::Trim(c.DestinoDefault).compare(QLatin1String("Impresora"), Qt::CaseInsensitive) == 0) {
                i.CodigoDestino = std::int16_t(motor.DestinoImpresora());
                motor.setDestino(motor.DestinoImpresora());
            } else {
                motor.setDestino(motor.DestinoPantalla());
            }
        }
        // The four types select the same PE voucher and differ only in the form. The id condition
        // goes in whatever SinIdComprobante says.
        agregar(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + lit + QStringLiteral(" AND {V_MV_CPTE.TC} = 'PE'"));
        reporte(en(tc, {"PEC"})    ? QStringLiteral("COMANDA")
                : en(tc, {"PECO"}) ? QStringLiteral("COMANDA_COCINA")
                : en(tc, {"PEBA"}) ? QStringLiteral("COMANDA_BAR")
                                   : QStringLiteral("COMANDA_BAR2"));
    } else if (en(tc, {"T3"})) {
        if (!c.SinIdComprobante) {
            // Assigned, not added: with an id, earlier conditions are dropped and records of type
            // OT are selected. Without one the selection stays as it was.
            i.Seleccion = QStringLiteral("({v_mv_cpte.tc} = 'OT') and (") + QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + lit +
                          QStringLiteral(" ") + QStringLiteral(")");
        }
        reporte(QStringLiteral("RP_MV_3ros"), c.Estacion);
    } else if (en(tc, {"LQ"})) {
        i.Seleccion = QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + lit + QStringLiteral(" AND {V_MV_CPTE.TC} = 'OT'");
        reporte(QStringLiteral("RP_Liq_Com"), c.Estacion);
    } else if (en(tc, {"STK5", "STK7"})) {
        // STK5CLIENTE keeps its name and copy forms; any other name gives way to the form for type
        // and letter.
        if (base::Trim(i.Reporte).compare(QLatin1String("STK5CLIENTE"), Qt::CaseInsensitive) != 0) { reporte(tipoLetra); }
    } else if (en(tc, {"OPG"})) {
        // Starts the selection afresh. A withholding certificate keeps the form it came with and
        // is not tied to the station; the ordinary form, given an id, is also limited to the
        // station's print rows.
        i.Seleccion = QStringLiteral("{V_MV_CPTE.TC} = ") + LiteralFormula(tc4);
        if (!retencion) {
            reporte(tipoLetra);
            if (!c.SinIdComprobante) {
                agregar(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = ") + lit + QStringLiteral(" and {AUX_MV_CPTE.USUARIO} = ") +
                        LiteralFormula(c.Estacion));
            }
        } else if (!c.SinIdComprobante) {
            agregar(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = ") + lit);
        }
    } else if (en(tc, {"PG", "PGFP"})) {
        if (!retencion) {
            // The ordinary form reads AUX_MV_CPTE, so the station limits it even without an id. A
            // certificate reads V_MV_CPTE instead and has its own name looked up.
            i.Seleccion = QStringLiteral("{AUX_MV_CPTE.TC} = ") + LiteralFormula(tc4);
            agregar(QStringLiteral("{AUX_MV_CPTE.USUARIO} = ") + LiteralFormula(c.Estacion));
            if (!c.SinIdComprobante) {
                agregar(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = ") + lit + QStringLiteral(" AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") +
                        complemento);
            }
            reporte(QStringLiteral("LiqOPG"));
        } else {
            i.Seleccion = QStringLiteral("{V_MV_CPTE.TC} = ") + LiteralFormula(tc4);
            if (!c.SinIdComprobante) { agregar(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = ") + lit); }
            reporte(i.Reporte);
        }
    } else if (en(tc, {"CB", "CBCT", "CBFP"})) {
        agregar(QStringLiteral(" {AUX_MV_CPTE.TC} = ") + LiteralFormula(tc4));
        agregar(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = ") + lit + QStringLiteral(" AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") +
                complemento);
        agregar(QStringLiteral(" {AUX_MV_CPTE.USUARIO} = ") + LiteralFormula(c.Estacion));
        // Replaces the whole list, so sort fields after element 0 go too.
        i.Orden = QStringList{QString()};
        reporte(tipoLetra);
    } else if (en(tc, {"AutOt"})) {
        agregar(QStringLiteral(" {V_MV_CPTE.TC} = ") + LiteralFormula(suite::Utilidades().RellenarCodigo(QStringLiteral("OT"), 4)));
        if (!c.SinIdComprobante) {
            agregar(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + lit + QStringLiteral(" AND {V_MV_CPTE.IDCOMPLEMENTO} = ") +
                    complemento + QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = ") + LiteralFormula(c.Estacion));
        }
        i.Orden[0] = QStringLiteral("+{Aux_Mv_Cpte.ID}");
        reporte(QStringLiteral("AutOT"));
        // Puts the form just found over the copy forms, so it has to follow the lookup.
        i.formularios.fill(i.Reporte);
    } else if (en(tc, {"RMC", "OC", "FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "FPC", "LQCO"})) {
        agregar(QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = ") + lit + QStringLiteral(" AND {C_MV_CPTE.TC} = ") + LiteralFormula(tc));
        reporte(tipoLetra);
    }
}

} // namespace printing
