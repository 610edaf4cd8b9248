"""Turns schema/messages/ into the client's message classes and into the development server's structs.

Usage: messages.py SCHEMA_FOLDER GENERATED_FOLDER
"""

import pathlib
import sys

from generated_folder import write_folder
from message_schema import NUMBERS, SchemaError, read_entries, repeated_fields

BANNER = "// Generated from schema/messages/. Do not edit.\n"
CLIENT = "TansyGame::Msg"
SERVER = "DevServer::Wire"


def source(includes, namespace, blocks, is_header=True):
    lines = [BANNER + ("#pragma once\n" if is_header else "")]
    lines += [f'#include "{name}"' for name in includes]
    return "\n".join(lines + ["", f"namespace {namespace} {{", "", "\n\n".join(blocks), "", "}", ""])


def block(entry, opening, lines):
    meaning = [f"/// {line}" for line in entry.meaning]
    return "\n".join(meaning + [opening + " {"] + [f"    {line}" for line in lines] + ["};"])


def enumeration(entry):
    return block(entry, f"enum class {entry.name} : int32_t", [f"{each.name} = {each.type}," for each in entry.members])


def constants(entry):
    return [f"static constexpr int8_t k{each.name} = {each.value};" for each in entry.members]


def carriers(entry):
    named = [f"`{name}`" if entry.fields[name] == "result" else f"`{name}.{entry.fields[name]}`" for name in entry.answers]
    return [f"/// Refusals in the result of {', '.join(named)}."]


def server_results(entry):
    """The names by which the server sends its refusals."""
    return block(entry, f"struct {entry.name}", carriers(entry) + constants(entry))


def client_results(entry):
    """The names of the refusals, and the tip that each shows."""
    tips = ", ".join("{" + ", ".join([f"k{each.name}", str(each.tip)] + ([f'"{each.logged}"'] if each.logged else [])
                                     + (["true"] if each.is_tip_text else [])) + "}"
                     for each in entry.members)
    other = "the tip for any other result" if entry.otherwise else "0 when it has none"
    lines = carriers(entry) + constants(entry) + [f"static constexpr ResultTip kTips[] = {{{tips}}};",
                                                  f"/// The text id of the tip for `result`, or {other}.",
                                f"static constexpr int32_t TipOf(int32_t result) {{ return TipIn(kTips, result, {entry.otherwise}); }}",
                                                  "/// The refusal that `result` names, or null.",
                                                  "static constexpr const ResultTip* Find(int32_t result) { return FindIn(kTips, result); }"]
    return block(entry, f"struct {entry.name}", lines)


def field_type(member, record_type, list_type):
    item = record_type.format(member.type) if member.is_record else NUMBERS.get(member.type, "std::string")
    return list_type.format(item) if member.is_list else item


def is_integer(member):
    return not member.is_list and member.type in NUMBERS and member.type != "bool"


def fields(entry, prefix, record_type, list_type):
    """The fields, and the visitor through which codecs and tests reach them."""
    lines, visits = [], ""
    for member in entry.members:
        lines.append(f"{field_type(member, record_type, list_type)} {prefix}{member.name}{{}};")
        visits += f' visit("{member.name}", self.{prefix}{member.name});'
    parameters = "auto& self, auto&& visit" if visits else "auto&, auto&&"
    return lines + [f"static void VisitFields({parameters}) {{{visits} }}"]


def request_fields(entry):
    """What a sender gives: every integer kept whole, for `Fill` to check against its wire width."""
    lines = []
    for member in entry.members:
        kind = "WideInt" if is_integer(member) else field_type(member, "Engine::Shared<Msg::{}>", "OrvenKit::List<{}>")
        lines.append(f"{kind} {member.name}{{}};")
    return ["struct Fields {"] + [f"    {line}" for line in lines] + ["};"]


def fill_body(entry):
    """Checks every integer, so that the log names each that does not fit, and only then fills the shared instance."""
    numbers = [member for member in entry.members if is_integer(member)]
    checks = "".join(f'misfits += !FieldFits<{NUMBERS[member.type]}>("{entry.name}", "{member.name}", f.{member.name}); '
                     for member in numbers)
    body = f"int32_t misfits = 0; {checks}if (misfits > 0) {{ return false; }} " if numbers else ""
    if entry.members:
        body += f"{entry.name}& m = sharedInstance(); "
    for member in entry.members:
        if member in numbers:
            body += f"m.m_{member.name} = f.{member.name}.As<{NUMBERS[member.type]}>(); "
        else:
            body += f"m.m_{member.name} = std::move(f.{member.name}); "
    return body + "return true;"


def client_operations(entry):
    """Each as (result, signature, body); a result that begins with "static" is no override."""
    write = ("int32_t", "Serialize(OrvenKit::FastestBinaryWriter& s) const", "return WriteFields(s, *this);")
    read = ("int32_t", "Deserialize(OrvenKit::FastestBinaryReader& s)", "return ReadFields(s, *this);")
    reset = ("void", "DoReset()", "ResetFields(*this);")
    if entry.kind == "record":
        return [write, read, reset]
    identify = ("MessageType", "GetId() const", "return ID;")
    if not entry.is_request:
        create = f"return Read<{entry.name}>(s);"
        return [identify, read, ("static Engine::Shared<BaseMessage>", "Create(OrvenKit::FastestBinaryReader& s)", create)]
    shared = (f"static {entry.name}&", "sharedInstance()", f"static {entry.name} instance; return instance;")
    fill = ("static bool", f"Fill([[maybe_unused]] Fields f)", fill_body(entry))
    return [identify, write, reset, ("Engine::Shared<BaseMessage>", "Clone() const", "return DeepCopy(*this);"), shared,
            fill]


def client_class(entry):
    is_message = entry.kind == "message"
    lines = [f"static constexpr MessageType ID = MessageType::MSG_{entry.name};"] if is_message else []
    lines += fields(entry, "m_", "Engine::Shared<Msg::{}>", "OrvenKit::List<{}>")
    if is_message and entry.is_request:
        lines += request_fields(entry)
    for result, signature, _ in client_operations(entry):
        if signature.startswith("Fill("):
            lines.append("/// Fills `sharedInstance()`; false, with the misfits in the log and the instance untouched, when an")
            lines.append("/// integer does not fit its field.")
            signature = "Fill(Fields f)"
        lines.append(f"{result} {signature}{'' if result.startswith('static') else ' override'};")
    return block(entry, f"struct {entry.name} final : {'BaseMessage' if is_message else 'SerializeAble'}", lines)


def text_visits(entry):
    """The visitor that reaches every text that a player reads, in the fields and in the records within them."""
    visits = ""
    for member in entry.members:
        if member.is_text:
            visits += f" for (auto& each : self.{member.name}) {{ visit(each); }}" if member.is_list else f" visit(self.{member.name});"
        elif member.is_record:
            reach = f"Wire::{member.type}::VisitTexts"
            visits += (f" for (auto& each : self.{member.name}) {{ {reach}(each, visit); }}" if member.is_list
                       else f" {reach}(self.{member.name}, visit);")
    parameters = "auto& self, auto&& visit" if visits else "auto&, auto&&"
    return [f"static void VisitTexts({parameters}) {{{visits} }}"]


def server_struct(entry):
    lines = [f"static constexpr uint16_t kId = {entry.id};"] if entry.kind == "message" else []
    lines += fields(entry, "", "Wire::{}", "std::vector<{}>")
    lines += text_visits(entry)
    return block(entry, f"struct {entry.name}", lines)


def answered(entry):
    """A request that names one answer: the server makes it from the request."""
    return entry.kind == "message" and entry.is_request and len(entry.answers) == 1


def is_moved(member):
    return member.is_list or member.is_record or member.type in ("string", "text")


def answer_function(entry, entries):
    """`AnswerTo(request, ...)`: the answer with the fields that repeat the request's copied from it, and the rest
    given: as one value, as the fields of `AnswerRest<Request>`, or not at all when there is none."""
    answer = entries[entry.answers[0]]
    copied = repeated_fields(entry, answer)
    rest = [member for member in answer.members if member not in copied]
    blocks, given, parameters = [], {}, ""
    if len(rest) > 1:
        lines = [f"    {field_type(member, 'Wire::{}', 'std::vector<{}>')} {member.name}{{}};" for member in rest]
        blocks.append("\n".join([f"/// What an answer to `{entry.name}` holds besides what it repeats of the request.",
                                 f"template <>", f"struct AnswerRest<{entry.name}> {{"] + lines + ["};"]))
        parameters = f", AnswerRest<{entry.name}> rest"
        given = {member.name: f"std::move(rest.{member.name})" if is_moved(member) else f"rest.{member.name}"
                 for member in rest}
    elif rest:
        member = rest[0]
        parameters = f", {field_type(member, 'Wire::{}', 'std::vector<{}>')} {member.name}"
        given = {member.name: f"std::move({member.name})" if is_moved(member) else member.name}
    values = ", ".join(f".{member.name} = " + (f"request.{member.name}" if member in copied else given[member.name])
                       for member in answer.members)
    repeats = " and ".join(f"`{member.name}`" for member in copied)
    unused = "" if copied else "[[maybe_unused]] "
    blocks.append("\n".join([f"/// Answers `{entry.name}`" + (f", repeating its {repeats}." if copied else "."),
                             f"inline {answer.name} AnswerTo({unused}const {entry.name}& request{parameters})",
                             "{", f"    return {{{values}}};", "}"]))
    return blocks


def family_headers(entries, folder, suffix, base, namespace, describe, results, answers=None):
    files = {}
    for family in sorted({entry.family for entry in entries.values()}):
        own = [entry for entry in entries.values() if entry.family == family]
        held = {name for entry in own for name in entry.records}
        if answers:
            held |= {entry.answers[0] for entry in own if answered(entry)}
        others = sorted({entries[name].family for name in held} - {family})
        includes = base + [f"{folder}/{other}{suffix}.h" for other in others]
        kinds = {"enum": enumeration, "results": results}
        blocks = [kinds.get(entry.kind, describe)(entry) for entry in own]
        if answers:
            blocks += [each for entry in own if answered(entry) for each in answers(entry, entries)]
        files[f"{family}{suffix}.h"] = source(includes, namespace, blocks)
    files[f"All{suffix}.h"] = source([f"{folder}/{name}" for name in files], namespace, [])
    return files


def message_type_header(messages):
    values = "".join(f"    MSG_{entry.name} = {entry.id},\n" for entry in messages)
    blocks = [f"enum class MessageType : int32_t {{\n    MSG_Undefined = 0,\n{values}}};",
              "std::span<const Engine::EnumEntry> DescribeEnum(MessageType);"]
    return source(["engine/core/types/Enum.h"], "TansyGame", blocks)


def describer(family):
    return f"Describe{family}Message"


def describe_function(entries, family):
    cases = "".join(f"    case MessageType::MSG_{entry.name}:\n        return FieldsToValue(static_cast<const {entry.name}&>(message));\n"
                    for entry in entries if entry.kind == "message")
    return (f"Engine::Value {describer(family)}(const BaseMessage& message)\n{{\n    switch (message.GetId()) {{\n"
            f"{cases}    default:\n        return {{}};\n    }}\n}}")


def family_source(entries, family):
    """The operations of one file's records and messages, compiled apart from the others' so that they build side by
    side."""
    own = [entry for entry in entries.values() if entry.family == family]
    blocks = ["using namespace MessageSerializer;"]
    for entry in own:
        if entry.kind in ("record", "message"):
            blocks.append("\n".join(f"{result.removeprefix('static ')} {entry.name}::{signature} {{ {body} }}"
                                    for result, signature, body in client_operations(entry)))
    includes = [f"game/messages/{family}Messages.h", "game/net/messages/MessageSerializer.h"]
    if any(entry.kind == "message" for entry in own):
        blocks.append(describe_function(own, family))
        includes += ["game/messages/Descriptions.h", "game/net/messages/MessageValues.h"]
    return source(includes[:1] + sorted(includes[1:]), CLIENT, blocks, False)


def descriptions_header(families):
    lines = ["/// The fields of a message described in one file of the schema; null for any other."]
    lines += [f"Engine::Value {describer(family)}(const BaseMessage& message);" for family in families]
    return source(["engine/core/Value.h", "game/net/messages/BaseMessage.h"], CLIENT, ["\n".join(lines)])


def catalogue_source(messages):
    cases = "".join(f"    case MessageType::MSG_{entry.name}:\n        return {describer(entry.family)}(message);\n"
                    for entry in messages)
    blocks = [f"Engine::Value DescribeMessage(const BaseMessage& message)\n{{\n    switch (message.GetId()) {{\n"
              f"{cases}    default:\n        return {{}};\n    }}\n}}"]
    return source(["game/messages/Descriptions.h", "game/messages/MessageType.h",
                   "game/net/messages/MessageValues.h"], CLIENT, blocks, False)


def registration_source(messages):
    names = "".join(f'        {{"MSG_{entry.name}", {entry.id}}},\n' for entry in messages)
    calls = ""
    for entry in messages:
        if not entry.is_request:
            calls += f"    RegisterMessageId(MSG_{entry.name}, typeid(Msg::{entry.name}), Msg::{entry.name}::Create);\n"
        elif entry.tracked:
            calls += f"    RegisterMessageId(MSG_{entry.name}, {{{', '.join('MSG_' + name for name in entry.answers)}}});\n"
    blocks = ["std::span<const Engine::EnumEntry> DescribeEnum(MessageType)\n{\n"
              f'    static constexpr Engine::EnumEntry kEntries[] = {{\n        {{"MSG_Undefined", 0}},\n{names}    }};\n'
              "    return kEntries;\n}",
              f"void MessageFactory::Initialize()\n{{\n    using enum MessageType;\n{calls}}}"]
    return source(["game/messages/AllMessages.h", "game/net/messages/MessageFactory.h"], "TansyGame", blocks, False)


def message_list(messages):
    return BANNER + "".join(f"MESSAGE({entry.name})\n" for entry in messages)


def results_list(entries):
    return BANNER + "".join(f"RESULTS({entry.name})\n" for entry in entries.values() if entry.kind == "results")


def result_carriers(entries):
    """Each answer that carries a refusal, with the field that carries it, and the name of each refusal: for tools
    that watch what the server refuses."""
    lines = []
    for entry in entries.values():
        if entry.kind == "results":
            lines += [f"RESULT_CARRIER({entry.name}, {answer}, {entry.fields[answer]})\n" for answer in entry.answers]
            lines += [f"RESULT_NAME({entry.name}, {each.name})\n" for each in entry.members]
    return BANNER + "".join(lines)


def main(schema, generated):
    entries = read_entries(schema)
    messages = sorted((entry for entry in entries.values() if entry.kind == "message"), key=lambda entry: entry.id)

    base = ["game/net/messages/BaseMessage.h", "game/net/messages/ResultTip.h", "game/net/messages/WideInt.h",
            "kit/base/collections/List.h"]
    client = family_headers(entries, "game/messages", "Messages", base, CLIENT, client_class, client_results)
    client["MessageType.h"] = message_type_header(messages)
    for family in sorted({entry.family for entry in entries.values()}):
        client[f"{family}Messages.cpp"] = family_source(entries, family)
    client["Descriptions.h"] = descriptions_header(sorted({entry.family for entry in messages}))
    client["Catalogue.cpp"] = catalogue_source(messages)
    client["Registration.cpp"] = registration_source(messages)
    client["MessageList.inc"] = message_list(messages)
    client["ResultsList.inc"] = results_list(entries)
    client["ResultCarriers.inc"] = result_carriers(entries)
    write_folder(generated / "game/messages", client)

    server = family_headers(entries, "devserver/wire", "Wire", ["devserver/wire/Codec.h"], SERVER, server_struct,
                            server_results, answer_function)
    write_folder(generated / "devserver/wire", server)


if __name__ == "__main__":
    try:
        main(*map(pathlib.Path, sys.argv[1:]))
    except SchemaError as error:
        sys.exit(str(error))
