// The one export of an FFGL 2.1 plug-in. Each plug-in library compiles this
// file itself (it is not part of zm_ffgl21) next to its own registration.

#include "CFFGLPlugin.h"
#include "FFGLEntryPoint.h"
#include "InstanceLifecycle.h"
#include "InstanceSteps.h"
#include "PluginInfo.h"
#include "ThumbnailInfo.h"

#include <cstring>

namespace
{
// Turns the host's 64-bit input into a read-only record pointer, going through uintptr_t so a
// 32-bit build keeps only the address bits. An input of 0 gives nullptr, and every work that uses
// this checks for that before reading.
template <typename Record>
const Record* InputRecord(uint64_t input)
{
    return reinterpret_cast<const Record*>(static_cast<uintptr_t>(input));
}

// The writable counterpart of InputRecord, for records the work fills in for the host: thumbnail
// size and pixels, range, event list and frame.
template <typename Record>
Record* OutputRecord(uint64_t input)
{
    return reinterpret_cast<Record*>(static_cast<uintptr_t>(input));
}

// The object's record for a parameter id, or nullptr.
const ParamInfo* ParamOf(const CFFGLPlugin& object, uint32_t index)
{
    // The host sends unsigned ids, but FindParam takes a signed one, so the id is cast here once
    // for every lookup in this file.
    return object.FindParam(static_cast<int32_t>(index));
}

// The object's option element, or nullptr when the record or the input is missing, or there is no such element.
const ParamElement* ElementOf(const CFFGLPlugin& object, const IndexPairInput* input)
{
    // The input is checked first, so the record lookup never reads through a null input. A
    // non-null record therefore also means input is non-null when itemIndex is read on the next
    // line.
    const ParamInfo* record = input != nullptr ? ParamOf(object, input->paramIndex) : nullptr;
    // An itemIndex equal to the element count is refused too: with 3 elements, only 0, 1 and 2
    // give an element.
    if (record == nullptr || input->itemIndex >= record->elements.size())
        return nullptr;
    return &record->elements[input->itemIndex];
}

// Text and file parameters answer with a pointer to the prototype's stored default text, which
// stays valid only while that record is unchanged and the prototype lives. Every other type
// answers with its float default through FloatResult. An unknown id fails.
FFResult GetParameterDefault(const CFFGLPlugin& prototype, uint32_t index)
{
    const ParamInfo* record = ParamOf(prototype, index);
    if (record == nullptr)
        return FF_FAIL32;
    if (IsTextParamType(record->type))
        return PointerResult(record->defaultText.c_str());
    return FloatResult(record->defaultValue);
}

// A text value arrives as a pointer to a C string in the 64-bit value, and a float as its bits in
// the low 32 bits. An unknown id, or a missing prototype, makes GetParamType answer -1, which is
// not a text type. The value then goes to SetFloatParameter, and the instance's own answer decides
// the result.
FFResult SetParameter(CFFGLPlugin& instance, const ParamValueInput* input)
{
    if (input == nullptr)
        return FF_FAIL32;
    // The type always comes from the prototype, whatever the instance's own table says.
    if (IsTextParamType(GetParamType(input->index)))
    {
        const auto* text = reinterpret_cast<const char*>(static_cast<uintptr_t>(input->value));
        return Result32(instance.SetTextParameter(input->index, text));
    }
    return Result32(instance.SetFloatParameter(input->index, FloatFromBits(static_cast<uint32_t>(input->value))));
}

// The value is read through the same type routing as SetParameter, so an unknown id is asked of
// GetFloatParameter.
FFResult GetParameter(CFFGLPlugin& instance, uint32_t index)
{
    if (IsTextParamType(GetParamType(index)))
        return PointerResult(instance.GetTextParameter(index));
    return FloatResult(instance.GetFloatParameter(index));
}

// Capabilities this switch does not list answer 0 rather than failing. The frame counts pass
// through NonNegativeFrames before they are returned.
FFResult GetCapability(const CFFGLPlugin& prototype, uint32_t capability)
{
    switch (capability)
    {
        case FF_CAP_SET_TIME: return Result32(prototype.IsTimeSupported() ? 1u : 0u);
        case FF_CAP_MIN_INPUT_FRAMES: return Result32(NonNegativeFrames(prototype.GetMinInputFrames()));
        case FF_CAP_MAX_INPUT_FRAMES: return Result32(NonNegativeFrames(prototype.GetMaxInputFrames()));
        default: return Result32(0u);
    }
}

// A null frame is refused before ConnectBeforeFrame, so a refused call neither connects nor
// processes. Every accepted frame goes through ConnectBeforeFrame before ProcessOpenGL.
FFResult ProcessFrame(CFFGLPlugin& instance, ProcessOpenGLStruct* frame)
{
    if (frame == nullptr)
        return FF_FAIL32;
    ConnectBeforeFrame(instance);
    return Result32(instance.ProcessOpenGL(frame));
}

// The host passes the address of a double. It is read as bytes and copied with memcpy, so the
// address need not be aligned for a double.
FFResult SetTime(CFFGLPlugin& instance, uint64_t input)
{
    const auto* hostTime = InputRecord<unsigned char>(input);
    if (hostTime == nullptr)
        return FF_FAIL32;
    double value = 0.0;
    std::memcpy(&value, hostTime, sizeof(value));
    return Result32(instance.SetTime(value));
}

// The element index is bounded by the instance's own element count, so an index equal to the count
// fails and nothing is written.
FFResult SetElementValue(CFFGLPlugin& instance, const ElementValueInput* input)
{
    if (input == nullptr)
        return FF_FAIL32;
    // Only this instance's own table changes; queries keep reading the prototype's.
    ParamInfo* record = instance.FindParam(static_cast<int32_t>(input->paramIndex));
    if (record == nullptr || input->elementIndex >= record->elements.size())
        return FF_FAIL32;
    record->elements[input->elementIndex].value = input->value;
    return Result32(FF_SUCCESS);
}

// An unknown id still succeeds, with min 0 and max 1 written into the host's record.
FFResult GetRange(const CFFGLPlugin& prototype, RangeInput* input)
{
    if (input == nullptr)
        return FF_FAIL32;
    const ParamInfo* record = ParamOf(prototype, input->paramIndex);
    input->min = record != nullptr ? record->min : 0.0f;
    input->max = record != nullptr ? record->max : 1.0f;
    return Result32(FF_SUCCESS);
}

// The host can call once with pixels set to nullptr to learn the size, then again with a buffer.
// Width and height are written on every call that finds a thumbnail, whether or not pixels are
// copied. With no registered thumbnail, both are zeroed and the call fails.
FFResult GetThumbnail(ThumbnailInput* input)
{
    if (input == nullptr)
        return FF_FAIL32;
    const ThumbnailInfo* thumbnail = CurrentThumbnailInfo;
    if (thumbnail == nullptr)
    {
        input->width = 0;
        input->height = 0;
        return FF_FAIL32;
    }
    const auto width = static_cast<uint32_t>(thumbnail->width);
    const auto height = static_cast<uint32_t>(thumbnail->height);
    input->width = width;
    input->height = height;
    // Nothing is copied when either buffer is missing or a side is not positive, and that still
    // counts as success. Each pixel is 4 bytes, so a 64 x 32 thumbnail copies 64 * 32 * 4 = 8192
    // bytes.
    if (input->pixels == nullptr || thumbnail->pixels == nullptr || thumbnail->width <= 0 || thumbnail->height <= 0)
        return Result32(FF_SUCCESS);
    // The host's buffer must hold width x height pixels; its size is the host's to get right.
    std::memcpy(input->pixels, thumbnail->pixels, width * height * 4u);
    return Result32(FF_SUCCESS);
}

// An unknown id answers a count of 0 instead of failing, so the host sees no extensions.
FFResult GetNumFileExtensions(const CFFGLPlugin& prototype, uint32_t index)
{
    const ParamInfo* record = ParamOf(prototype, index);
    return Result32(record != nullptr ? static_cast<uint32_t>(record->fileExtensions.size()) : 0u);
}

// A missing input, an unknown id, or an item index at or past the extension count all answer
// NullPointer.
FFResult GetFileExtension(const CFFGLPlugin& prototype, const IndexPairInput* input)
{
    if (input == nullptr)
        return NullPointer;
    const ParamInfo* record = ParamOf(prototype, input->paramIndex);
    if (record == nullptr || input->itemIndex >= record->fileExtensions.size())
        return NullPointer;
    return PointerResult(record->fileExtensions[input->itemIndex].c_str());
}

// Reads whichever object it is given, the host's instance or the prototype, so the flag reflects
// that object's own record.
FFResult GetCode45Flag(const CFFGLPlugin& object, uint32_t index)
{
    const ParamInfo* record = ParamOf(object, index);
    if (record == nullptr)
        return FF_FAIL32;
    return Result32(record->code45Flag ? 1u : 0u);
}

// This is a two-step exchange. With entries set to nullptr, count receives the number of
// parameters with pending events, and nothing is cleared. With a buffer, count is read as its
// capacity. At most that many records are written and cleared, in table order. Records past the
// capacity keep their events for the next call.
FFResult CollectParameterEvents(CFFGLPlugin& instance, EventListInput* input)
{
    if (input == nullptr)
        return FF_FAIL32;
    auto& records = instance.GetParams();
    if (input->entries == nullptr)
    {
        uint32_t pending = 0;
        for (const auto& record : records)
            if (record.pendingEvents != 0)
                ++pending;
        input->count = pending;
        return Result32(FF_SUCCESS);
    }
    // Example: three records pending and a capacity of 2. The first two are written and cleared,
    // count becomes 2, and the third stays pending.
    const uint32_t capacity = input->count;
    uint32_t written = 0;
    for (auto& record : records)
    {
        if (written >= capacity)
            break;
        if (record.pendingEvents == 0)
            continue;
        input->entries[written].paramId = static_cast<uint32_t>(record.id);
        input->entries[written].events = record.pendingEvents;
        record.pendingEvents = 0;
        ++written;
    }
    input->count = written;
    return Result32(FF_SUCCESS);
}

using Row = CodeRow<CFFGLPlugin>;
using Object = CFFGLPlugin*;

// The one table of this interface: every code it handles, with what it needs
// and its failure answer (also given when an exception reaches plugMain).
Row RowOf(uint32_t code)
{
    constexpr auto nothing = CodeNeeds::nothing;
    constexpr auto prototype = CodeNeeds::prototype;
    constexpr auto instance = CodeNeeds::instance;

    // Each row holds what the code needs, the answer given on failure, and the work. The work
    // receives the 64-bit input and the object chosen for that need.
    switch (code)
    {
        // Neither prototype nor instance.
        case FF_GET_INFO:
            // The answer is NullPointer when no PluginInfo is registered.
            return { nothing, NullPointer, [](uint64_t, Object) {
                        return CurrentPluginInfo != nullptr ? PointerResult(CurrentPluginInfo->GetInfo()) : NullPointer;
                    } };
        case FF_GET_EXTENDED_INFO:
            return { nothing, NullPointer, [](uint64_t, Object) {
                        return CurrentPluginInfo != nullptr ? PointerResult(CurrentPluginInfo->ExtendedInfo())
                                                            : NullPointer;
                    } };
        case FF_DEINITIALISE: return { nothing, FF_FAIL32, [](uint64_t, Object) { return Result32(Deinitialise()); } };
        // The answer is the new instance's address, a 64-bit value, so this row's failure answer
        // is FF_FAIL64 and not FF_FAIL32.
        case FF_INSTANTIATE_GL:
            return { nothing, FF_FAIL64,
                     [](uint64_t input, Object) { return InstantiateGL(InputRecord<FFGLViewport>(input)); } };
        case FF_GET_THUMBNAIL:
            return { nothing, FF_FAIL32,
                     [](uint64_t input, Object) { return GetThumbnail(OutputRecord<ThumbnailInput>(input)); } };

        // The prototype, made on demand and handed to the work as its object.
        case FF_GET_NUM_PARAMETERS:
            return { prototype, FF_FAIL32, [](uint64_t, Object object) { return Result32(object->GetNumParams()); } };
        case FF_GET_PARAMETER_NAME:
            return { prototype, NullPointer,
                     [](uint64_t input, Object object)
                     {
                         // For id-based queries, the low 32 bits of the input carry the parameter
                         // id.
                         const ParamInfo* record = ParamOf(*object, static_cast<uint32_t>(input));
                         return record != nullptr ? PointerResult(record->name) : NullPointer;
                     } };
        case FF_GET_PARAMETER_DEFAULT:
            return { prototype, FF_FAIL32, [](uint64_t input, Object object) {
                        return GetParameterDefault(*object, static_cast<uint32_t>(input));
                    } };
        case FF_GET_PLUGIN_CAPS:
            return { prototype, FF_FAIL32, [](uint64_t input, Object object) {
                        return GetCapability(*object, static_cast<uint32_t>(input));
                    } };
        case FF_GET_PARAMETER_TYPE:
            return { prototype, FF_FAIL32, [](uint64_t input, Object object) {
                        // ParamTypeOf already answers -1 for an unknown id, and Result32 passes
                        // that on.
                        return Result32(ParamTypeOf(*object, static_cast<uint32_t>(input)));
                    } };
        case FF_GET_NUM_PARAMETER_ELEMENTS:
            // Unlike the file-extension count, an unknown id fails here instead of answering 0.
            return { prototype, FF_FAIL32,
                     [](uint64_t input, Object object)
                     {
                         const ParamInfo* record = ParamOf(*object, static_cast<uint32_t>(input));
                         return record != nullptr ? Result32(static_cast<uint32_t>(record->elements.size()))
                                                  : FF_FAIL32;
                     } };
        case FF_GET_PARAMETER_CODE32:
            return { prototype, FF_FAIL32,
                     [](uint64_t input, Object object)
                     {
                         const ParamInfo* record = ParamOf(*object, static_cast<uint32_t>(input));
                         return record != nullptr ? Result32(record->code32Value) : FF_FAIL32;
                     } };
        case FF_GET_PLUGIN_SHORT_NAME:
            return { prototype, NullPointer,
                     [](uint64_t, Object object) { return PointerResult(object->GetShortName()); } };
        case FF_INITIALISE_PROTOTYPE:
            // This needs nothing because it is the call that makes the prototype. It answers -1
            // when that fails, and a later call tries again.
            return { nothing, FF_FAIL32, [](uint64_t, Object) { return Result32(EnsurePrototype()); } };
        case FF_GET_PARAMETER_ELEMENT_NAME:
            return { prototype, NullPointer,
                     [](uint64_t input, Object object)
                     {
                         // The input is the address of an IndexPairInput naming the parameter and
                         // the option. ElementOf turns any miss into nullptr.
                         const ParamElement* element = ElementOf(*object, InputRecord<IndexPairInput>(input));
                         return element != nullptr ? PointerResult(element->name.c_str()) : NullPointer;
                     } };
        case FF_GET_PARAMETER_ELEMENT_VALUE:
            return { prototype, FF_FAIL32,
                     [](uint64_t input, Object object)
                     {
                         const ParamElement* element = ElementOf(*object, InputRecord<IndexPairInput>(input));
                         return element != nullptr ? FloatResult(element->value) : FF_FAIL32;
                     } };
        case FF_GET_RANGE:
            return { prototype, FF_FAIL32,
                     [](uint64_t input, Object object) { return GetRange(*object, OutputRecord<RangeInput>(input)); } };
        case FF_GET_NUM_FILE_EXTENSIONS:
            return { prototype, FF_FAIL32, [](uint64_t input, Object object) {
                        return GetNumFileExtensions(*object, static_cast<uint32_t>(input));
                    } };
        case FF_GET_FILE_EXTENSION:
            return { prototype, NullPointer, [](uint64_t input, Object object) {
                        return GetFileExtension(*object, InputRecord<IndexPairInput>(input));
                    } };
        // The host's instance when it names one, the prototype otherwise.
        case FF_GET_CODE45_FLAG:
            // Marked as needing nothing, so the object may be null. When it is, the flag is read
            // from the prototype through WithPrototypeFrom, and FF_FAIL32 is the answer given when
            // no prototype can be had.
            return { nothing, FF_FAIL32,
                     [](uint64_t input, Object object)
                     {
                         const auto index = static_cast<uint32_t>(input);
                         if (object != nullptr)
                             return GetCode45Flag(*object, index);
                         return WithPrototypeFrom(PrototypeInstance, CurrentPluginInfo, FF_FAIL32,
                                                  [index](const CFFGLPlugin& prototypeObject)
                                                  { return GetCode45Flag(prototypeObject, index); });
                     } };

        // The host's instance; a missing record is refused by each work.
        case FF_GET_PARAMETER_DISPLAY:
            // The display text comes back as a pointer, so failure is the 64-bit FF_FAIL64.
            return { instance, FF_FAIL64, [](uint64_t input, Object object) {
                        return PointerResult(object->GetParameterDisplay(static_cast<uint32_t>(input)));
                    } };
        case FF_SET_PARAMETER:
            return { instance, FF_FAIL32, [](uint64_t input, Object object) {
                        return SetParameter(*object, InputRecord<ParamValueInput>(input));
                    } };
        case FF_GET_PARAMETER:
            return { instance, FF_FAIL32, [](uint64_t input, Object object) {
                        return GetParameter(*object, static_cast<uint32_t>(input));
                    } };
        case FF_GET_INPUT_STATUS:
            return { instance, FF_FAIL32, [](uint64_t input, Object object) {
                        return Result32(object->GetInputStatus(static_cast<uint32_t>(input)));
                    } };
        case FF_PROCESS_OPENGL:
            return { instance, FF_FAIL32, [](uint64_t input, Object object) {
                        return ProcessFrame(*object, OutputRecord<ProcessOpenGLStruct>(input));
                    } };
        case FF_DEINSTANTIATE_GL:
            // DeInstantiateGL deletes the object, so the host's handle for it is no longer usable
            // after this code.
            return { instance, FF_FAIL32, [](uint64_t, Object object) { return Result32(DeInstantiateGL(object)); } };
        case FF_SET_TIME:
            return { instance, FF_FAIL32, [](uint64_t input, Object object) { return SetTime(*object, input); } };
        case FF_CONNECT:
            return { instance, FF_FAIL32, [](uint64_t, Object object) { return Result32(ConnectInstance(*object)); } };
        case FF_DISCONNECT:
            return { instance, FF_FAIL32,
                     [](uint64_t, Object object) { return Result32(DisconnectInstance(*object)); } };
        case FF_RESIZE:
            return { instance, FF_FAIL32,
                     [](uint64_t input, Object object)
                     {
                         const auto* viewport = InputRecord<FFGLViewport>(input);
                         // A null viewport is refused before Resize is called.
                         return viewport != nullptr ? Result32(object->Resize(viewport)) : FF_FAIL32;
                     } };
        case FF_SET_PARAMETER_ELEMENT_VALUE:
            return { instance, FF_FAIL32, [](uint64_t input, Object object) {
                        return SetElementValue(*object, InputRecord<ElementValueInput>(input));
                    } };
        case FF_SET_BEAT_INFO:
            return { instance, FF_FAIL32,
                     [](uint64_t input, Object object)
                     {
                         // The beat record is read only after the null check. Its bpm and barPhase
                         // go to the instance as given.
                         const auto* beat = InputRecord<BeatInput>(input);
                         if (beat == nullptr)
                             return FF_FAIL32;
                         object->SetBeatInfo(beat->bpm, beat->barPhase);
                         return Result32(FF_SUCCESS);
                     } };
        case FF_SET_HOST_INFO:
            return { instance, FF_FAIL32,
                     [](uint64_t input, Object object)
                     {
                         // The host's name and version are handed to the instance as the record
                         // holds them.
                         const auto* host = InputRecord<HostInfoInput>(input);
                         if (host == nullptr)
                             return FF_FAIL32;
                         object->SetHostInfo(host->name, host->version);
                         return Result32(FF_SUCCESS);
                     } };
        case FF_SET_SAMPLE_RATE:
            return { instance, FF_FAIL32,
                     [](uint64_t input, Object object)
                     {
                         // The rate is the low 32 bits of the input itself, not a pointer. This
                         // code always succeeds.
                         object->SetSampleRate(static_cast<uint32_t>(input));
                         return Result32(FF_SUCCESS);
                     } };
        case FF_GET_PARAMETER_EVENTS:
            return { instance, FF_FAIL32, [](uint64_t input, Object object) {
                        return CollectParameterEvents(*object, OutputRecord<EventListInput>(input));
                    } };

        default: return {}; // codes 1, 3, 11, 12, 14, 24 to 30 and everything above 46
    }
}
} // namespace

// Every host call enters here. The code, input and instance handle go to AnswerCode together with
// RowOf, the prototype slot and the registered record.
extern "C" ZM_PLUGIN_EXPORT uint64_t plugMain(uint32_t functionCode, uint64_t input, uint64_t instance)
{
    return AnswerCode<CFFGLPlugin>(functionCode, input, instance, RowOf, PrototypeInstance, CurrentPluginInfo);
}
