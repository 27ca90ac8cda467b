/*
 * Keeps one report printer for the program in a function-local static and builds it on demand. Its
 * rows come through a data source that looks the connection up again at each query. Releasing or
 * replacing the printer leaves references handed out earlier dangling, so callers should ask for
 * it again.
 */
#include "startup/MotorImpresion.h"

#include "platform/report/AdoDataSource.h"
#include "suite/Instancias.h"

#include <memory>

namespace startup {

namespace {

// Resolved at every query: the connection object may be released and made anew.
class OrigenConexion : public report::DataSource {
public:
    report::Dataset query(const QString& sql, const QVariantList& params) override
    {
        return report::AdoDataSource(suite::Conexion().ConexionAdo()).query(sql, params);
    }
};

std::unique_ptr<report::ImpresorReportes>& motor()
{
    static std::unique_ptr<report::ImpresorReportes> m;
    return m;
}

} // namespace

report::ImpresorReportes& MotorImpresion()
{
    if (!motor()) {
        motor() = std::make_unique<report::ImpresorReportes>();
        motor()->setOrigenDatos(std::make_shared<OrigenConexion>());
    }
    return *motor();
}

void LiberarMotorImpresion() { motor().reset(); }

void InstalarMotorImpresion(std::unique_ptr<report::ImpresorReportes> otro)
{
    motor() = std::move(otro);
    // A printer that already has a data source keeps it; a null one just leaves the holder empty.
    if (motor() && !motor()->OrigenDatos()) { motor()->setOrigenDatos(std::make_shared<OrigenConexion>()); }
}

} // namespace startup
