#pragma once

#include <functional>
#include <string_view>

/// Named profiler samples, handed to whichever hooks are installed. A hook that throws is logged as an error.
namespace OrvenKit::ProfilerAPI {

extern std::function<void(std::string_view name)> Func_BeginSample;
extern std::function<void()> Func_EndSample;

void BeginSample(std::string_view name);
void EndSample();

/// A sample from here to the end of the scope, however it is left.
class Sample {
public:
    explicit Sample(std::string_view name) { BeginSample(name); }
    Sample(const Sample&) = delete;
    Sample& operator=(const Sample&) = delete;
    ~Sample() { EndSample(); }
};

} // namespace OrvenKit::ProfilerAPI
