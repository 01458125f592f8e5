// Recording through stand-in entry points: each one writes its arguments down (and copies the
// data behind the pointers whose size it knows) before it calls the driver.
#include "host/render/gl/GlCallLog.h"

#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "host/render/gl/GlApi.h"

// The GL ES headers (the browser build) name the calling convention GL_APIENTRY.
#if !defined(APIENTRY) && defined(GL_APIENTRY)
#define APIENTRY GL_APIENTRY
#endif
#ifndef APIENTRYP
#define APIENTRYP APIENTRY*
#endif

namespace host::gl {

namespace {

using Word = std::uint64_t;

// Whether two entry points are the same one (their types differ unless the signatures agree).
template <auto A, auto B>
constexpr bool same() {
    if constexpr (std::is_same_v<decltype(A), decltype(B)>)
        return A == B;
    else
        return false;
}

}  // namespace

struct CallLog::Impl {
    struct Call {
        void (*replay)(const Api&, const Word*, const std::uint8_t*) = nullptr;
        std::uint32_t firstArg = 0;
    };
    Api real;
    std::vector<Call> calls;
    std::vector<Word> args;
    std::vector<std::uint8_t> data;
    // Per argument: 0 as given, 1 an offset into `data`.
    std::vector<std::uint8_t> kinds;
    std::string problem;
};

namespace {

CallLog::Impl* recording = nullptr;

// Bytes behind a pointer argument, for the calls whose data a frame hands over; -1 where the
// pointer is an offset into a bound buffer (attribute pointers, index offsets).
template <auto Member, class... A>
long dataBytes(const A&... a) {
    const auto args = std::forward_as_tuple(a...);
    if constexpr (same<Member, &Api::UniformMatrix4fv>())
        return long(std::get<1>(args)) * 16 * long(sizeof(float));
    else if constexpr (same<Member, &Api::UniformMatrix3fv>())
        return long(std::get<1>(args)) * 9 * long(sizeof(float));
    else if constexpr (same<Member, &Api::BufferSubData>())
        return long(std::get<2>(args));
    else if constexpr (same<Member, &Api::BufferData>())
        return std::get<2>(args) ? long(std::get<1>(args)) : -1;
    else if constexpr (same<Member, &Api::DrawBuffers>())
        return long(std::get<0>(args)) * long(sizeof(GLenum));
    else
        return -1;
}

// The calls that make or fill GL objects: a frame that makes them is not a steady frame.
template <auto Member>
constexpr bool makesObjects() {
    return same<Member, &Api::TexImage2D>() || same<Member, &Api::GenTextures>() ||
           same<Member, &Api::GenBuffers>() || same<Member, &Api::GenFramebuffers>() ||
           same<Member, &Api::GenRenderbuffers>() || same<Member, &Api::GenVertexArrays>() ||
           same<Member, &Api::CreateShader>() || same<Member, &Api::CreateProgram>() ||
           same<Member, &Api::ReadPixels>() || same<Member, &Api::GetIntegerv>() ||
           same<Member, &Api::GetFramebufferAttachmentParameteriv>();
}

template <class T>
Word toWord(T v) {
    static_assert(sizeof(T) <= sizeof(Word));
    Word w = 0;
    std::memcpy(&w, &v, sizeof(T));
    return w;
}

template <class T>
T fromWord(Word w) {
    T v;
    std::memcpy(&v, &w, sizeof(T));
    return v;
}

// Pointers to data a call reads (the only ones whose data is copied).
template <class T>
constexpr bool isData = std::is_pointer_v<T>&& std::is_const_v<std::remove_pointer_t<T>>;

template <auto Member, class F>
struct Thunk;

template <auto Member, class R, class... A>
struct Thunk<Member, R(APIENTRYP)(A...)> {
    static R APIENTRY call(A... a) {
        if (CallLog::Impl* log = recording) {
            if constexpr (makesObjects<Member>()) {
                if (log->problem.empty()) log->problem = "a call that makes or reads GL objects";
            }
            log->calls.push_back({&replay, std::uint32_t(log->args.size())});
            const long bytes = dataBytes<Member>(a...);
            [[maybe_unused]] auto put = [&](auto v) {
                using T = decltype(v);
                if constexpr (isData<T>) {
                    if (bytes >= 0 && v) {
                        log->args.push_back(Word(log->data.size()));
                        log->kinds.push_back(1);
                        const auto* p = reinterpret_cast<const std::uint8_t*>(v);
                        log->data.insert(log->data.end(), p, p + bytes);
                        return;
                    }
                }
                log->args.push_back(toWord(v));
                log->kinds.push_back(0);
            };
            (put(a), ...);
            return (recording->real.*Member)(a...);
        }
        return R();
    }
    static void replay(const Api& gl, const Word* args, const std::uint8_t* data) {
        replayWith(gl, args, data, std::index_sequence_for<A...>{});
    }
    template <std::size_t... I>
    static void replayWith(const Api& gl, [[maybe_unused]] const Word* args,
                           [[maybe_unused]] const std::uint8_t* data, std::index_sequence<I...>) {
        (gl.*Member)(argument<A>(args[2 * I], args[2 * I + 1], data)...);
    }
    template <class T>
    static T argument(Word value, Word kind, [[maybe_unused]] const std::uint8_t* data) {
        if constexpr (isData<T>) {
            if (kind == 1) return reinterpret_cast<T>(data + value);
        }
        return fromWord<T>(value);
    }
};

}  // namespace

CallLog::CallLog() : impl_(std::make_unique<Impl>()) {}
CallLog::~CallLog() {
    if (recording == impl_.get()) recording = nullptr;
}

void CallLog::start(const Api& real, Api& api) {
    Impl& r = *impl_;
    r.real = real;
    r.calls.clear();
    r.args.clear();
    r.data.clear();
    r.kinds.clear();
    r.problem.clear();
    api = real;
#define HAULAGE_GL_THUNK(type, name) api.name = &Thunk<&Api::name, type>::call;
    HAULAGE_GL_FUNCTIONS(HAULAGE_GL_THUNK)
#undef HAULAGE_GL_THUNK
    recording = &r;
}

void CallLog::stop() {
    Impl& r = *impl_;
    if (recording == &r) recording = nullptr;
    // Arguments interleaved with their kinds, as the replay reads them.
    std::vector<Word> packed;
    packed.reserve(r.args.size() * 2);
    for (std::size_t i = 0; i < r.args.size(); ++i) {
        packed.push_back(r.args[i]);
        packed.push_back(r.kinds[i]);
    }
    for (Impl::Call& c : r.calls) c.firstArg *= 2;
    r.args = std::move(packed);
}

void CallLog::replay() const {
    const Impl& r = *impl_;
    for (const Impl::Call& c : r.calls) c.replay(r.real, r.args.data() + c.firstArg, r.data.data());
}

std::size_t CallLog::calls() const {
    return impl_->calls.size();
}

const std::string& CallLog::problem() const {
    return impl_->problem;
}

}  // namespace host::gl
