/* Linked into every program of the sanitizer build (scripts/qa/sanitize.sh): a library
 * once loaded is never unloaded. The GL driver is loaded and unloaded at run time, and
 * LeakSanitizer, which looks at the heap when the process exits, cannot name the code of
 * a library that is gone, so scripts/qa/lsan.supp could not tell the driver's own
 * allocations from ours. Keeping it loaded costs nothing in a test run. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
