/*
 * Defines the logging category of the analysis code, named lupario.analysis.
 */
#include "analysis/AnalysisLog.h"

namespace analysis {
Q_LOGGING_CATEGORY(lcAnalysis, "lupario.analysis")
}
