#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/CancellationError.h>
#include <AsyncKit/Task.h>

#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

// What the editor's use-case clients share. Each client is a value with one `execute` and is its own
// dependency key: its live value stops the program naming who writes the real one (a scene that reads it was
// wired wrongly), its test value reports its misuse and gives a neutral answer. Every client comes from one
// row of EDITOR_USE_CASE in its own header:
//
//     EDITOR_USE_CASE(UndoUseCase, AsyncKit::Task<bool>(FoundationKit::Uuid),
//                     UseCaseDefaults::madeOverRepository, false);
//
// The answer is a value, or one of the markers below; `onMainThread(answer)` marks the synchronous clients
// that belong to the GUI thread.
namespace EditorFeature::UseCaseDefaults {

// The tails of the live values' stops, one per group of clients.
inline constexpr std::string_view madeOverRepository =
    " is made by EditorModule over its one repository, never read by a scene.";
inline constexpr std::string_view madeByModule = " is made by EditorModule, never read by a scene.";
inline constexpr std::string_view madeOutsideReducers = " is made by EditorModule, never read by a scene's reducers.";
inline constexpr std::string_view madeOverDataSources =
    " is made by EditorModule over its data sources, never read by a scene.";
inline constexpr std::string_view madeOverWorkspace =
    " is made by EditorModule over the workspace, never read by a scene.";
inline constexpr std::string_view fromEditsRepository =
    " is injected by EditorCoordinator from the module's EditsRepository.";
inline constexpr std::string_view fromEmptyEditorHost = " is injected by EmptyEditorCoordinator from its host.";
inline constexpr std::string_view madeInMemory =
    " is made by EditorModule over one value in memory, never read by a scene.";
inline constexpr std::string_view fromEditorDependencies = " is injected by EditorModule from EditorDependencies.";
inline constexpr std::string_view fromScenePlayer = " is injected by EditorCoordinator from the scene's player.";
inline constexpr std::string_view forTheScene = " is injected by EditorCoordinator for the scene.";

// Answers of test values.
struct Nothing {};
inline constexpr Nothing nothing{};
// A stream that buffers without limit and is finished at once: a reader's loop ends with no value.
struct EndedStream {};
inline constexpr EndedStream endedStream{};
// Fails with the cancellation error.
struct Cancelled {};
inline constexpr Cancelled cancelled{};
// Stops the program with the misuse text in place of reporting it.
struct Stops {};
inline constexpr Stops stops{};

template <class Answer>
struct OnMainThread {
    Answer answer;
};
template <class Answer>
OnMainThread<Answer> onMainThread(Answer answer)
{
    return {std::move(answer)};
}

// Stops the program: "<type><tail>".
[[noreturn]] void stop(std::string_view typeName, std::string_view tail);
// Reports "<type> was used without being overridden." (a test failure in tests).
void usedWithoutOverride(std::string_view typeName);
// Stops the program with that same text.
[[noreturn]] void stopUsedWithoutOverride(std::string_view typeName);
void expectMainThread(std::string_view typeName);

namespace detail {

template <class T>
struct StreamElement;
template <class E>
struct StreamElement<AsyncKit::AsyncStream<E>> {
    using type = E;
};

template <class T, class Answer>
T given(std::string_view typeName, const Answer& answer)
{
    (void)typeName;
    (void)answer;
    if constexpr (std::is_same_v<Answer, Nothing>) {
        static_assert(std::is_void_v<T>, "`nothing` answers only a client that returns nothing");
    } else if constexpr (std::is_same_v<Answer, EndedStream>) {
        using Element = typename StreamElement<T>::type;
        auto [stream, continuation] =
            AsyncKit::AsyncStream<Element>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        continuation.finish();
        return std::move(stream);
    } else if constexpr (std::is_same_v<Answer, Cancelled>) {
        throw AsyncKit::CancellationError();
    } else if constexpr (std::is_same_v<Answer, Stops>) {
        stopUsedWithoutOverride(typeName);
    } else {
        return T(answer);
    }
}

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<AsyncKit::Task<T>> : std::true_type {
    using Value = T;
};

// A coroutine of its own, so the answer lives in the task's frame and not in a lambda that may be gone by
// the time the task is awaited.
template <class T, class Answer>
AsyncKit::Task<T> answerLater(std::string_view typeName, Answer answer)
{
    usedWithoutOverride(typeName);
    co_return given<T>(typeName, answer);
}

template <class Signature>
struct Client;

template <class R, class... Arguments>
struct Client<R(Arguments...)> {
    using Execute = std::function<R(Arguments...)>;

    static Execute live(std::string_view typeName, std::string_view tail) { stop(typeName, tail); }
    // A client whose live value is real.
    template <class Real>
        requires std::is_invocable_r_v<R, Real&, Arguments...>
    static Execute live(std::string_view, Real real)
    {
        return Execute(std::move(real));
    }

    template <class Answer>
    static Execute test(std::string_view typeName, Answer answer)
    {
        if constexpr (IsTask<R>::value) {
            return [typeName, answer](Arguments...) {
                return answerLater<typename IsTask<R>::Value>(typeName, answer);
            };
        } else {
            return [typeName, answer](Arguments...) -> R {
                if constexpr (!std::is_same_v<Answer, Stops>) usedWithoutOverride(typeName);
                return given<R>(typeName, answer);
            };
        }
    }
    template <class Answer>
    static Execute test(std::string_view typeName, OnMainThread<Answer> onMain)
    {
        static_assert(!IsTask<R>::value, "only synchronous clients are bound to the GUI thread");
        auto answering = test(typeName, std::move(onMain.answer));
        return [typeName, answering](Arguments... arguments) -> R {
            expectMainThread(typeName);
            return answering(std::move(arguments)...);
        };
    }
};

} // namespace detail

} // namespace EditorFeature::UseCaseDefaults

// One use-case client: `Name` with one `execute` of `Signature`, its live value (a group's tail, or a real
// function) and its test value's answer.
#define EDITOR_USE_CASE(Name, Signature, Live, Answer)                                                           \
    struct Name {                                                                                                \
        std::function<Signature> execute;                                                                        \
                                                                                                                 \
        static Name liveValue()                                                                                  \
        {                                                                                                        \
            return {::EditorFeature::UseCaseDefaults::detail::Client<Signature>::live(#Name, Live)};             \
        }                                                                                                        \
        static Name testValue()                                                                                  \
        {                                                                                                        \
            return {::EditorFeature::UseCaseDefaults::detail::Client<Signature>::test(#Name, Answer)};           \
        }                                                                                                        \
    }
