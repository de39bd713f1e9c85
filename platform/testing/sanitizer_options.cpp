// Sanitizer settings of the tests built with them. Leaks are not what these runs look for
// (the toolkit keeps some allocations until exit); a small quarantine keeps freed buffers
// from inflating the peak-memory measurements.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0:quarantine_size_mb=16";
}
