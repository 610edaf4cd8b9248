#pragma once

#include <cstdint>

/// The frame clock that budgets and effects go by: what the last frame cost, three frame rates, and a grade of the
/// present performance. Times are in seconds and intervals in milliseconds. Main thread only.
namespace OrvenKit::GamePlayerLoop {

/// Starts measuring, for the rest of the run. The boot calls it once the first scene has loaded.
void Setup();

/// The last frame's work, without the wait for the next. The engine's frame delta until one has been measured.
float lastFrameElapsedTime();
float lastFrameRenderTime();
float curFrameElapsed();
float deltaTime();

/// Over up to five seconds.
float longTermFrameInterval();
float longTermFPS();
/// Over 30 to 60 frames.
float shortTermFrameInterval();
float shortTermFrameIntervalSD();
float shortTermFPS();
/// Over four frames.
float momentaryFrameInterval();
float momentaryFrameIntervalSD();
float momentaryFPS();

/// From 1, far below the long-term rate, to 3.
int32_t shortTerm_PerformanceFPS_Level();

/// Published by the game's logic.
int32_t shortTermLogicFrameElapsedTimeMS();
void SetShortTermLogicFrameElapsedTimeMS(int32_t milliseconds);

/// Running totals of the calls into Lua, and out of it.
int32_t lastFrameCS2LuaCallCount();
int32_t lastFrameLua2CSCallCount();

/// After a load, which says nothing about the frames to come: the long-term rate starts anew with the next frame.
void PostSyncLongTermFPS();

int32_t GetTargetFPS();

/// Prints the order of the frame, and where in it the measuring happens.
void Dump();

} // namespace OrvenKit::GamePlayerLoop
