#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/ui/framework/UIWindow.h"

#include <string>
#include <vector>

namespace Engine {
class RecyclingScrollView;
}

namespace TansyGame {

namespace Msg {
struct G2U_NoticeInfo;
struct Notice;
} // namespace Msg

/// One notice of the board: its title, and its text folded to its first line until the title is tapped. The notice
/// manager keeps which notices are unfolded, so they stay so when the board opens again.
class NoticeInfoItem final : public Widget {
    ENGINE_TYPE(NoticeInfoItem, Widget);

public:
    void SetNoticeInfo(Shared<Msg::Notice> info, int32_t index);
    /// The whole text, or as much of it as one line of the notice's box holds, followed by "..." where it is cut.
    std::string GetContent(bool isShowDetail) const;

protected:
    void OnCreate() override;

private:
    void Flip();

    Ref<UIText> m_NoticeName;
    Ref<UIText> m_NoticeContent;
    Ref<Transform> m_NoticeTag;
    Ref<Button> m_BtnNoticeTitle;
    Ref<CommonList> m_CommonList;
    Shared<Msg::Notice> m_NoticeData;
    int32_t m_Index = 0;
};

/// The notice board: a strip of banners that turns by itself every few seconds, and the server's notices, highest
/// `sort` first. It asks for them each time it shows. Opened from its button on the lobby's left bar, or by the
/// unlock manager once the notices open, with their menu row.
class NoticeWindow final : public UIWindow {
    ENGINE_TYPE(NoticeWindow, UIWindow);

public:
    void OnNoticeInfo(const Msg::G2U_NoticeInfo& msg);
    void OnBeginDragEvent();
    void OnEndDragEvent();

    int32_t scrollIndex() const { return m_ScrollIndex; }

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnAfterClose() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    void FillAdvert(int32_t index, Ref<Transform> cell);

    Ref<RecyclingScrollView> m_ScrollRect;
    Ref<LoopList> m_AdvNoticeList;
    Ref<CommonList> m_NoticeList;
    Ref<SceneObject> m_NoticeListObj;
    Ref<SceneObject> m_None;
    Ref<UIText> m_Title;

    float m_ScrollTime = 2;
    float m_LastScrollTime = 0;
    int32_t m_ScrollIndex = kFirstStripCell;
    int32_t m_AdvCount = 0;
    bool m_IsDraging = false;
    float beginDragX = 0;
    std::vector<int32_t> m_Adverts;
    std::vector<Shared<Msg::Notice>> m_Notices;

    /// Far from 0, so that the endless strip can be dragged both ways.
    static constexpr int32_t kFirstStripCell = 1000000;
};

} // namespace TansyGame
