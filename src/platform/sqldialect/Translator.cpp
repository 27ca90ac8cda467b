// Translation of SQL Server statements for SQLite and Oracle: the public face
// and its cache. The work is done by the Rewriter (Rewriter.h).

#include "platform/sqldialect/Translator.h"

#include "platform/sqldialect/Rewriter.h"

namespace sqldialect {

Translator::Translator(Target target, const SchemaInfo* schema, TranslateOptions options)
    : m_target(target), m_schema(schema), m_options(std::move(options))
{
}

Translator::~Translator() = default;

QString Translator::translate(const QString& statement)
{
    const auto it = m_cache.constFind(statement);
    if (it != m_cache.constEnd()) {
        ++m_hits;
        return it.value();
    }
    QString out = translateUncached(statement);
    m_cache.insert(statement, out);
    return out;
}

void Translator::clearCache()
{
    m_cache.clear();
    m_hits = 0;
}

qsizetype Translator::cacheSize() const
{
    return m_cache.size();
}

qsizetype Translator::cacheHits() const
{
    return m_hits;
}

QString Translator::translateUncached(const QString& statement) const
{
    rewriting::Rewriter rewriter(statement, m_target, m_schema, m_options);
    return rewriter.run();
}

} // namespace sqldialect
