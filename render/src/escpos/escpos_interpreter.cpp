// Reads an ESC/POS job piece by piece: text runs go to the printer's line,
// each command is found in the command table and applied, listed, or
// skipped with a note. A command cut short by the end of the job is noted
// and ends it.
#include "escpos/escpos_interpreter.h"

#include "escpos/escpos_command_table.h"
#include "escpos/escpos_lexer.h"
#include "escpos/escpos_printer.h"

namespace quintara::render {

void RenderEscPos(std::span<const std::uint8_t> job, Session& session) {
  using escpos::Piece;
  escpos::Printer printer(session, session.media().receiptWidth);
  escpos::Context context{session, printer};
  std::size_t at = 0;
  while (at < job.size()) {
    const Piece piece = escpos::Lex(job, at);
    switch (piece.frame) {
      case Piece::Frame::kText: {
        printer.Text(piece.bytes.first(piece.length), at);
        session.Trace(at, "text", [&] {
          return Excerpt(
              std::string_view(reinterpret_cast<const char*>(piece.bytes.data()), piece.length));
        });
        break;
      }
      case Piece::Frame::kUnknown:
        session.Note(at, escpos::CommandName(piece, escpos::FindCommand(piece)), "unknown command");
        break;
      case Piece::Frame::kCut: {
        const escpos::CommandRow* row = escpos::FindCommand(piece);
        if (row != nullptr && row->readsCut && piece.named) row->handler(context, piece);
        session.Note(at, escpos::CommandName(piece, row), "truncated: the job ends inside it");
        return printer.paper.EndPage(job.size());
      }
      case Piece::Frame::kWhole: {
        const escpos::CommandRow* row = escpos::FindCommand(piece);
        if (row == nullptr) {
          session.Note(at, escpos::CommandName(piece, row), "unknown command");
          break;
        }
        const std::string detail =
            row->handler != nullptr ? row->handler(context, piece) : std::string(row->detail);
        // Named only for the listing: most commands' names are formatted.
        // A status request asks the printer, whatever its bytes would print.
        if (session.tracing())
          session.Trace(at, escpos::CommandName(piece, row), [&] {
            return row->kind == escpos::Kind::kQuery ? "query: " + detail : detail;
          });
        break;
      }
    }
    at += piece.length;
  }
  printer.paper.EndPage(job.size());
}

}  // namespace quintara::render
