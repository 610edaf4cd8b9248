#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

// The signals of the connection, the lobby and the player.

namespace TansyGame {

struct Editor_SigGroup : SigGroup {
    Signal<std::string_view /*path*/> CollectionEffect{this};
};

struct Network_SigGroup : SigGroup {
    Signal<SocketStatus> NetStatusChanged{this};
    Signal<MessageType> NetReceiveMsg{this};
    Signal<const BaseMessage&> NetMessageSend{this};
};

struct Login_SigGroup : SigGroup {
    Signal<> ClientSignatureKey{this};
    Signal<bool /*success*/, std::string_view /*reason*/> LoginResult{this};
};

struct Main_SigGroup : SigGroup {
    /// True while newly unlocked systems are being shown.
    Signal<bool /*isShow*/> ShowMask{this};
    /// The server's date has changed.
    Signal<> TheNextDay{this};
    /// Follows `TheNextDay` when the week has changed too.
    Signal<> TheNextWeek{this};
};

struct Player_SigGroup : SigGroup {
    /// A piece was put on, taken off or consumed.
    Signal<> ChangeEquip{this};
    /// A piece was put on. `ChangeEquip` follows.
    Signal<int32_t /*pos*/> ChangeEquipSuccess{this};
    /// The player's name, head or level may have changed.
    Signal<> UpdatePlayerInfo{this};
    /// Energy has recovered or was spent.
    Signal<> UpdateRes{this};
    /// The resources that the top bar is to show, in order.
    Signal<OrvenKit::TArrayView<int32_t> /*resList*/> SetTopRes{this};
    Signal<> BuyEnergy{this};
    Signal<> HeadChange{this};
    /// The reward for following the game was taken.
    Signal<> AttentionTo{this};
    /// The battle power has risen.
    Signal<> PropertyChange{this};
    Signal<int32_t /*cfgId*/> SetFlag{this};
};

struct MainMenu_SigGroup : SigGroup {
    /// A menu entry was locked, unlocked or hidden.
    Signal<> UnlockMenu{this};
    Signal<int32_t /*cfgId*/> MainMenuGetReward{this};
};

struct Mail_SigGroup : SigGroup {
    Signal<> MailChange{this};
    Signal<> MailReceive{this};
};

struct Notice_SigGroup : SigGroup {
    Signal<const Msg::G2U_NoticeInfo&> NoticeInfo{this};
};

struct Guide_SigGroup : SigGroup {
    /// The guide has reached its next step while its window is open.
    Signal<> RefreshGuide{this};
};

struct Effect_SigGroup : SigGroup {
    /// A box has finished its opening animation.
    Signal<> EffectShowEnd{this};
};

} // namespace TansyGame
