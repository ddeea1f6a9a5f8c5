#pragma once
// TRACE and ASSERT: active in debug builds, nothing in release builds.
#include "core/Trace.h"

#ifdef _DEBUG
#define TRACE(...) ::platform::TraceFormat(__FILE__, __LINE__, __VA_ARGS__)
#define ASSERT(expression) \
  ((expression) ? (void)0 : ::platform::ReportAssertion(__FILE__, __LINE__, #expression))
#define VERIFY(expression) ASSERT(expression)
#else
// Unevaluated, so that what only a trace or an assertion reads still counts as used.
namespace platform {
inline int TraceArgumentsUnused(const char16_t*, ...) { return 0; }
}  // namespace platform
#define TRACE(...) ((void)sizeof(::platform::TraceArgumentsUnused(__VA_ARGS__)))
#define ASSERT(expression) ((void)sizeof(!(expression)))
#define VERIFY(expression) ((void)(expression))
#endif
#define TRACE0(text) TRACE(text)
