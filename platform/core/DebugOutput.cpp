#include "core/Trace.h"
#include "winbase.h"

// The debugger channel is the trace sink; the text carries no source place of its own.
void OutputDebugStringW(LPCWSTR text) {
  if (text) platform::TraceText("", 0, text);
}
