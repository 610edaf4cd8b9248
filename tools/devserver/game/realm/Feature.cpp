/*
 * Builds the registry at first use, so static initializers can register in any order, and refuses
 * a second handler for an id.
 */
#include "devserver/game/realm/Feature.h"

namespace DevServer {

Features& Features::all()
{
    static Features features;
    return features;
}

void Features::Add(uint16_t id, Handler handler)
{
    if (!m_handlers.emplace(id, std::move(handler)).second) {
        throw std::logic_error("Two features handle " + Packet{id}.name());
    }
}

} // namespace DevServer
