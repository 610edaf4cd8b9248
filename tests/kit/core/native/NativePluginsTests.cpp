/*
 * Sends calls through the shared central and lets frames and seconds pass until they are answered,
 * time out or are cancelled. The outcome is read from a trace that the callbacks add to, from a
 * module that notes what it hears, and from the log. Answers also come in as JSON text, where the
 * id leads back to the waiting request and, through it, to its module. The last test turns
 * variants into JSON and back.
 */
#include "engine/core/types/Register.h"
#include "engine/platform/Json.h"
#include "engine/scene/Transform.h"
#include "kit/core/native/plugins/JSONHelper.h"
#include "kit/core/native/plugins/NativePluginsCentral.h"
#include "support/kit/KitTest.h"

namespace OrvenKit {
namespace {

// Notes answers and incoming calls in one text, so that their order and any repetition show.
class SilentModule final : public NativeModuleBase {
    ENGINE_TYPE(SilentModule, NativeModuleBase);

public:
    std::string heard;

private:
    void OnNativeCallResponse(NativeCallRequest& request) override { heard += request.rvalRaw.stringValue; }
    void OnNativeCall(const NativeCallParams& params) override
    {
        heard += params.type;
        context = params.context;
    }

public:
    // Starts at a number that the tests do not send, so a context that arrived can be told from
    // none.
    int32_t context = -1;
};

ENGINE_REGISTER(SilentModule)
{
    // Takes its argument and answers nothing, which leaves a call to it pending until its timeout.
    // The plus turns the lambda into a plain function pointer.
    type.Method("Ignore", +[](std::string_view) {});
}

class Plugins : public Testing::KitTest {
protected:
    NativePluginsCentral& central = *NativePluginsCentral::sharedInstance();
    std::string trace;
    const NativeCallRequest::Callback finished = [this](NativeCallRequest& request) {
        trace += request.contextObject.Get<std::string>();
    };
    const NativeCallRequest::Callback timedOut = [this](NativeCallRequest& request) {
        // The question mark would spoil the trace if a request ended here without being outdated.
        trace += request.isOutdated() ? "T" : "?";
    };
};

TEST_F(Plugins, AnEchoComesAtTheEndOfTheFrameAndNeverInsideTheCall)
{
    // The 2 is a delay in seconds: no answer after 1.9, but one after 1.9 + 0.3 = 2.2.
    central.AsyncCall(SValue::Ctor("late"), finished, timedOut, 2);
    central.AsyncCall(SValue::Ctor("a"), [&](NativeCallRequest& request) {
        EXPECT_TRUE(request.done && request.async && request.rvalCount() == 1);
        finished(request);
        // A call made from within a callback waits its turn like the others, so the trace still
        // holds just "a" both here and after the first frame.
        central.AsyncCall(SValue::Ctor("b"), finished);
        EXPECT_EQ(trace, "a");
    });
    EXPECT_EQ(trace, "");
    RunFrames();
    EXPECT_EQ(trace, "a");
    RunSeconds(1.9);
    EXPECT_EQ(trace, "ab");
    RunSeconds(0.3);
    EXPECT_EQ(trace, "ablate");
    EXPECT_FALSE(log.Contains("OnRecvNativeCallResponse"));
}

TEST_F(Plugins, AnUnansweredCallTimesOutUnlessItIsCancelled)
{
    RunFrames(5);
    central.AsyncCallMethod(&TypeOf<SilentModule>(), "Ignore", {}, finished, timedOut, 0, "", 1);
    // The echo would come after 3 seconds, but the timeout is 1. The request is gone by then, so
    // the late answer adds nothing to the trace.
    central.AsyncCall(SValue::Ctor("too late"), finished, timedOut, 3, "", 1);
    const int32_t cancelled = central.AsyncCall(SValue::Ctor("cancelled"), finished, timedOut, 3);
    EXPECT_TRUE(central.Cancel(cancelled));
    EXPECT_FALSE(central.IsPending(cancelled));
    RunSeconds(1.5);
    // The timeouts of 1 second are not yet told at 1.5. By 4.5 both are, the echoes' time has
    // passed too, and the cancelled call has reached neither callback.
    EXPECT_EQ(trace, "");
    RunSeconds(3);
    EXPECT_EQ(trace, "TT");
}

TEST_F(Plugins, AnAnswerReachesItsModuleAndCallerOnce)
{
    const auto module = SceneObject::Create("Module")->AddComponent<SilentModule>();
    module->transform()->SetParent(central.transform());
    // A second module of the same type does not take the first one's place in the list.
    SceneObject::Create("Second", central.transform())->AddComponent<SilentModule>();
    EXPECT_EQ(central.GetModule(module->typeName()), module);

    const Shared<NativeCallRequest> request = central.CreateRequest();
    request->module = module->typeName();
    EXPECT_TRUE(request->SetArg("x", 1));
    // False means that the name was already there. The value is replaced all the same, as the 2 in
    // the JSON shows.
    EXPECT_FALSE(request->SetArg("x", 2));
    // Arguments already go by name here, so one without a name is refused and is missing from the
    // JSON.
    EXPECT_EQ(request->PushArg(3), -1);
    request->MakeCallArgsJSON();
    EXPECT_EQ(request->callArgsJSON,
              R"({"id":1,"className":"","methodName":"","context":0,"timeoutSec":600,"args":{"x":2}})");

    const std::string_view answer = R"({"id": 1, "done": false, "stringValue": "hello", "rval": {"score": 9}})";
    // Answers the same call again from within its own finish. The request is already off the list,
    // so this is the first invalid call, and the text that is not JSON is the second.
    request->onFinish = [&](NativeCallRequest&) { NativePluginsCentral::FinishRequest(answer); };
    NativePluginsCentral::FinishRequest(answer);
    NativePluginsCentral::FinishRequest("not JSON");
    EXPECT_EQ(log.Take("Invalid call: "), 2);
    int32_t score = 0;
    // The answer's own "done": false is kept, although the call has ended.
    EXPECT_TRUE(request->TryGetRVal("score", score) && score == 9 && !request->done);

    central.OnRecvNativeCall(Json::Write(Value::Map{{"module", module->typeName()}, {"callType", "!"}}));
    EXPECT_EQ(module->heard, "hello!");
}

TEST_F(Plugins, ACallWithoutItsOwnTimeoutWaitsTheDefaultAndAnAnswerFindsOnlyItsOwnCall)
{
    RunFrames(5);
    const int32_t waiting =
        central.AsyncCallMethod(&TypeOf<SilentModule>(), "Ignore", {}, finished, timedOut, 0, "", 0);
    RunSeconds(3);
    EXPECT_EQ(trace, "") << "a timeout of 0 asks for the default";
    EXPECT_TRUE(central.IsPending(waiting));

    // An id beyond 32 bits is no call's, however it would wrap; an answer without an id is only noted.
    NativePluginsCentral::FinishRequest(fmt::format(R"({{"id": {}}})", (int64_t{1} << 32) + waiting));
    // Cut to 32 bits, the id would equal the waiting one and finish the wrong call.
    EXPECT_EQ(log.Take("Invalid call: "), 1);
    EXPECT_TRUE(central.IsPending(waiting));
    NativePluginsCentral::FinishRequest(R"({"methodName": "other"})");
    EXPECT_EQ(log.Take("Invalid call: "), 0);

    // The echo gives back what it was given.
    const Shared<NativeCallRequest> request = central.CreateRequest();
    std::string echoed;
    request->onFinish = [&](NativeCallRequest& answered) {
        echoed = answered.rval ? answered.rval->ToJSONString(false) : "";
    };
    NativePluginsCentral::echo(fmt::format(R"({{"id": {}, "args": {{"content": "hi"}}}})", request->id));
    // The content comes back wrapped in an array.
    EXPECT_EQ(echoed, R"(["hi"])");
}

TEST_F(Plugins, AModuleHearsItsContextAndOnlyItsOwnLeavingUnlistsIt)
{
    const auto module = SceneObject::Create("Module")->AddComponent<SilentModule>();
    module->transform()->SetParent(central.transform());
    const auto second = SceneObject::Create("Second", central.transform())->AddComponent<SilentModule>();
    EXPECT_FALSE(central.RemoveModule(second)) << "not the one listed under its type";
    ASSERT_EQ(central.GetModule(module->typeName()), module);

    central.OnRecvNativeCall(Json::Write(Value::Map{{"module", module->typeName()}, {"context", 7}}));
    EXPECT_EQ(module->context, 7);
    EXPECT_EQ(NativeCallRequest::RValRaw::From(Value::Map{}).errorCode, 0) << "no error unless one is given";

    // The second module is still under the central, yet it does not move up into the free place.
    module->transform()->SetParent(nullptr);
    EXPECT_FALSE(central.GetModule(module->typeName())) << "a module taken out of the central leaves its list";
}

TEST_F(Plugins, ASimulatedCallEndsOneWayOrTheOther)
{
    central.sceneObject()->SendMessage("_NativeCallSimulate", std::array<Value, 3>{Ref<Object>(), "", ""});
    central.sceneObject()->SendMessage("_AsyncCallPrint", std::array<Value, 1>{"printed"});
    RunSeconds(4);
    // Checks that the call was made, not how it ended, so the test holds for either ending.
    EXPECT_TRUE(log.Contains("[LOCAL] AsyncCall OrvenKit.NativePluginsCentral._FakeRemoteNativeFunction"));
    EXPECT_TRUE(log.Contains("printed"));
}

TEST_F(Plugins, VariantsBecomeJson)
{
    using namespace NativePlugins::JSONHelper;
    // The text that is itself JSON becomes an object, not a quoted string. The vector has no JSON
    // form and becomes null, which keeps its place at index 4 and is logged with that index.
    const std::array values{SValue::Ctor(true), SValue::Ctor(uint8_t{5}), SValue::Ctor(2.5), SValue::Ctor(R"({"a":1})"),
                            SValue::Ctor(Vector2())};
    const Value json = ArrayToJSON(values);
    EXPECT_EQ(Json::Write(json), R"([true,5,2.5,{"a":1},null])");
    EXPECT_EQ(log.Take("Could not convert type") + log.Take("ArrayToJSON failed at index: 4"), 2);
    EXPECT_EQ(SValueFromJSON(json[1]).Get<float>(), 5);
    // Asked for as a plain value, the array comes back whole.
    EXPECT_EQ(SValueFromJSON(json).Get<Value>(), json);
    EXPECT_EQ(BaseValueToJSONObject(SValue::Ctor(char16_t{u'A'})), Value(65)) << "a character is its number";
}

} // namespace
} // namespace OrvenKit
