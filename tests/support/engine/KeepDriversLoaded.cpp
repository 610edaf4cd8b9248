#if __has_feature(address_sanitizer)

/// The graphics driver keeps tables in its globals. If it were unloaded, the leak check would report them as lost.
extern "C" int dlclose(void* /*library*/)
{
    return 0;
}

#endif
