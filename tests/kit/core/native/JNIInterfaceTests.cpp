#include "engine/platform/Java.h"
#include "kit/core/native/DLLAPI.h"
#include "kit/core/native/JNIInterface.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace OrvenKit::NativeCore {
namespace {

using Engine::Value;
using Argument = JNIInterface::Argument;

/// A Java side that answers every call with `answer`, and keeps what it was given.
struct Answering : Engine::Java {
    bool isAvailable() const override { return true; }
    std::optional<Value> CallStatic(std::string_view className, std::string_view methodName,
                                    const Value::List& arguments) override
    {
        calls.push_back(std::string(className) + "." + std::string(methodName));
        given.push_back(arguments);
        return methodName == "missing" ? std::nullopt : std::optional(answer);
    }

    Value answer;
    std::vector<std::string> calls;
    std::vector<Value::List> given;
};

class JavaCalls : public Testing::KitTest {
protected:
    JavaCalls()
    {
        auto made = std::make_unique<Answering>();
        java = made.get();
        Engine::Java::Install(std::move(made));
    }

    Answering* java = nullptr;
};

TEST_F(JavaCalls, TheAnswersTextBecomesTheTypeAskedFor)
{
    struct Case {
        Value answer;
        int32_t number;
    };
    for (const Case& c : {Case{"42", 42}, Case{"4x2", 0}, Case{Value(), 0}, Case{true, 0}}) {
        SCOPED_TRACE(c.answer.ToString());
        java->answer = c.answer;
        EXPECT_EQ(JNIInterface::CallStatic<int32_t>("com/brightmoor/A", "count", "()I", {}), c.number);
    }
    java->answer = true;
    EXPECT_TRUE(JNIInterface::CallStatic<bool>("com/brightmoor/A", "isOn", "()Z", {}));
    EXPECT_EQ(JNIInterface::CallStatic<int32_t>("com/brightmoor/A", "missing", "()I", {}), 0);
    EXPECT_EQ(log.Take("CallStatic"), 0) << "a call that the Java side cannot make is no failure of this side";
}

TEST_F(JavaCalls, ArgumentsReachTheJavaSideByTheirSignature)
{
    java->answer = "ok";
    const std::vector<Argument> arguments{
        std::string("abé"), int32_t{-7}, true, 2.5, int64_t{1} << 40, char16_t{u'x'}, JNIInterface::Unlisted{}};
    EXPECT_EQ(JNIInterface::CallStatic<std::string>(
                  "com/brightmoor/A", "echo", "(Ljava/lang/String;IZDJCLjava/util/List;)Ljava/lang/String;", arguments),
              "ok");
    ASSERT_EQ(java->given.size(), 1U);
    EXPECT_EQ(java->given[0], (Value::List{"ab?", -7, true, 2.5, int64_t{1} << 40, int64_t{u'x'}, Value()}));

    JNIInterface::CallStatic("com/brightmoor/A", "run", "()V", {});
    EXPECT_EQ(java->given.back(), Value::List{}) << "no arguments, no block";
}

TEST_F(JavaCalls, ACallThatCannotBeBuiltIsLoggedAndGivesTheDefault)
{
    const std::vector<Argument> arguments{nullptr};
    EXPECT_EQ(JNIInterface::CallStatic<std::string>("com/brightmoor/A", "echo", "(Ljava/lang/String;)V", arguments),
              "");
    EXPECT_EQ(log.Take("CallStatic<T> com/brightmoor/A->echo->(Ljava/lang/String;)V"), 1);
    EXPECT_TRUE(java->calls.empty());
}

TEST_F(JavaCalls, TheTestEntryFillsItsFormat)
{
    const std::vector<Argument> arguments{std::string("abc"), int32_t{7}};
    EXPECT_EQ(JNIInterface::Test("%s|%d|%%", arguments), "abc|7|%");
    EXPECT_EQ(log.Take("test_varaiable_paramter ret:abc|7|%"), 1);
    EXPECT_THROW(JNIInterface::Test("%d", {}), std::runtime_error);
}

TEST_F(JavaCalls, EachTypeKeepsItsRangeAnArraySkipsWholeAndANullAnswerIsNoText)
{
    java->answer = true;
    const std::vector<Argument> arguments{char16_t{u'补'}, int16_t{-3}, JNIInterface::Unlisted{},
                                          std::string("\u0080")};
    EXPECT_EQ(JNIInterface::CallStatic<std::string>("com/brightmoor/A", "mix", "(CS[ILjava/lang/String;)Z", arguments),
              "true");
    ASSERT_EQ(java->given.size(), 1U);
    EXPECT_EQ(java->given[0], (Value::List{int64_t{u'补'}, -3, Value(), "?"}));

    // A null answer gives a block marked as holding no text.
    java->answer = Value();
    void* const block = DLLAPI::jni_call_static_java_class_method("com/brightmoor/A", "none", "()V", nullptr);
    ASSERT_TRUE(block);
    EXPECT_EQ(static_cast<const uint8_t*>(block)[0], 0);
    DLLAPI::crt_free(block);

    const std::vector<Argument> wide{char16_t{u'补'}};
    EXPECT_EQ(JNIInterface::Test("%c at 50%", wide), "? at 50%") << "a last % stands for itself";
    EXPECT_EQ(log.Take("test_varaiable_paramter ret:? at 50%"), 1);
}

} // namespace
} // namespace OrvenKit::NativeCore
