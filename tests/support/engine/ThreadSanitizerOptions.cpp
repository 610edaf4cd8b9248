#if __has_feature(thread_sanitizer)

/// A test program run by hand, without the test preset's environment, reads the suppressions as ctest's run does.
/// TSAN_OPTIONS, when it is set, is read after these and adds to them.
extern "C" const char* __tsan_default_options()
{
    return "suppressions=" BRIGHTMOOR_SOURCE_DIR "/tests/thread-sanitizer.supp";
}

#endif
