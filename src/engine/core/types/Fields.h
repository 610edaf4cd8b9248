#pragma once

#include "engine/core/types/Register.h"

/// In the body of ENGINE_REGISTER, lists up to 64 fields under their own names:
///
///     ENGINE_REGISTER(ChestWindow)
///     {
///         ENGINE_FIELDS(m_claim, m_rewards);
///         ENGINE_OPTIONAL_FIELDS(m_badge);
///     }
#define ENGINE_FIELDS(...) ENGINE_RESCAN_64(ENGINE_EACH_FIELD(, __VA_ARGS__)) static_assert(true)
#define ENGINE_OPTIONAL_FIELDS(...) ENGINE_RESCAN_64(ENGINE_EACH_FIELD(.Optional(), __VA_ARGS__)) static_assert(true)

// A macro cannot call itself, so each rescan takes one more name off the list.
#define ENGINE_EACH_FIELD(suffix, name, ...)                                                                           \
    type.Field(#name, &Self::name) suffix;                                                                             \
    __VA_OPT__(ENGINE_EACH_FIELD_AGAIN ENGINE_NO_ARGUMENTS(suffix, __VA_ARGS__))
#define ENGINE_EACH_FIELD_AGAIN() ENGINE_EACH_FIELD
#define ENGINE_NO_ARGUMENTS ()
#define ENGINE_RESCAN_64(...) ENGINE_RESCAN_16(ENGINE_RESCAN_16(ENGINE_RESCAN_16(ENGINE_RESCAN_16(__VA_ARGS__))))
#define ENGINE_RESCAN_16(...) ENGINE_RESCAN_4(ENGINE_RESCAN_4(ENGINE_RESCAN_4(ENGINE_RESCAN_4(__VA_ARGS__))))
#define ENGINE_RESCAN_4(...) ENGINE_RESCAN(ENGINE_RESCAN(ENGINE_RESCAN(ENGINE_RESCAN(__VA_ARGS__))))
#define ENGINE_RESCAN(...) __VA_ARGS__
