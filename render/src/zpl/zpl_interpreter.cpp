// Reads a ZPL job: the lexer frames each command, the command table finds
// its row, and the row's handler reads it into the label format.
#include "zpl/zpl_interpreter.h"

#include "core/text_args.h"
#include "zpl/zpl_commands.h"
#include "zpl/zpl_reader.h"

namespace quintara::render {
namespace zpl {

void Traced(Reader& reader, const Command& command) {
  reader.session.Trace(command.start(), command.label, [&] {
    return command.params.empty() ? std::string() : Excerpt(command.params, 60);
  });
}

void Read(Reader& reader, const Token& token) {
  if (Store(reader, token)) return;
  Session& session = reader.session;
  switch (token.framing) {
    case Framing::kTruncated:
      return session.Note(token.start, std::string(token.spelled), "truncated command");
    case Framing::kPrefixChange:
      return session.Trace(token.start, std::string(1, token.prefix) + token.name,
                           [&] { return "now " + Excerpt(token.params); });
    default: break;
  }
  Command command{token, std::string(1, token.caret ? '^' : '~') + token.name, {}, {}};
  // ^GF's data is read by its head, not as parameters.
  if (token.framing != Framing::kGraphicField) {
    command.params = Trim(token.params);
    command.args = SplitArgs(command.params, reader.lexer.delimiter(), false);
  }
  const CommandRow* row = FindCommand(token);
  if (row == nullptr) return session.Note(token.start, command.label, "unknown command");
  if (row->handler == nullptr) return Traced(reader, command);
  row->handler(reader, command);
}

}  // namespace zpl

void RenderZpl(std::span<const std::uint8_t> job, Session& session) {
  const std::string_view text(reinterpret_cast<const char*>(job.data()), job.size());
  zpl::Reader reader(text, session);
  zpl::Token token;
  while (reader.lexer.Next(token)) zpl::Read(reader, token);
  reader.format.Finish(text.size(), reader.lexer.cutShort());
}

}  // namespace quintara::render
