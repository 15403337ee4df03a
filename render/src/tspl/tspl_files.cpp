// Downloaded files and the pictures drawn from them.
#include "tspl/tspl_files.h"

#include "core/image_files.h"
#include "core/text_args.h"
#include "tspl/tspl_commands.h"
#include "tspl/tspl_label.h"

namespace quintara::render::tspl {

// Checks both limits before it changes anything, so a refused download leaves the map, the byte
// total and an older file of the same name as they were. The offset serves only to place the note.
void Files::Store(std::string_view name, std::span<const std::uint8_t> bytes, std::size_t offset,
                  Session& session) {
  const std::string key(name);
  const auto found = files_.find(key);
  // The size of the file about to be replaced is taken off the total, so a replacement is charged
  // only for the difference. With 15 MiB held, swapping a 4 MiB file for a 5 MiB one gives 15 - 4
  // + 5 = 16 MiB, which still fits.
  const std::size_t replaced = found == files_.end() ? 0 : found->second.size();
  // The file count limits new names only; with 64 files held, one of them can still be replaced.
  if ((found == files_.end() && files_.size() >= kMaxStoredFiles) ||
      bytes_ - replaced + bytes.size() > kMaxStoredBytes) {
    session.Note(offset, "DOWNLOAD",
                 "file \"" + key + "\" not kept: more files than this renderer keeps in a job (" +
                     std::to_string(kMaxStoredFiles) + " files, " +
                     std::to_string(kMaxStoredBytes >> 20) + " MiB)");
    return;
  }
  bytes_ = bytes_ - replaced + bytes.size();
  // Only the view is stored, so the job's bytes must outlive this object.
  files_[key] = bytes;
}

// The pointer leads into the map's own entry, so a later Store under the same name changes what it
// points to.
const std::span<const std::uint8_t>* Files::Find(const std::string& name) const {
  const auto found = files_.find(name);
  return found == files_.end() ? nullptr : &found->second;
}

namespace {

bool Put(Label& label, Session& session, const Line& l,
         DecodedImage (*decode)(std::span<const std::uint8_t>)) {
  if (l.a.size() < 3) return false;
  const std::string name(Unquote(l.a[2]));
  const std::span<const std::uint8_t>* file = label.files.Find(name);
  // Returns true although nothing is drawn: the problem has been noted here, and false would make
  // RunLine add a "malformed" note.
  if (file == nullptr) {
    session.Note(l.start, l.keyword, "no file \"" + name + "\" was downloaded in this job");
    return true;
  }
  const DecodedImage image = decode(*file);
  // An error does not end the command. A decoder may report one and still return dots, and those
  // are drawn.
  if (!image.error.empty()) session.Note(l.start, l.keyword, "\"" + name + "\": " + image.error);
  if (image.dots.empty()) return true;
  // Reported where the command puts it, in whole bytes a row as BITMAP's
  // rows are (the bitmap's padding bits are white).
  const int width = image.dots.width();
  // The width is rounded up to whole bytes: 100 dots become 13 bytes a row and are reported as 104
  // dots.
  session.AddImage(l.start, Number(l.a[0], 0), Number(l.a[1], 0), image.dots.data().data(),
                   (static_cast<std::size_t>(width) + 7) / 8, (width + 7) / 8 * 8,
                   image.dots.height());
  // This draws on the page directly and not through Label's shape methods, so the origin and shift
  // have to be added here.
  label.page().DrawOn(l.start).Draw(image.dots, Number(l.a[0], 0) + label.referenceX,
                                    Number(l.a[1], 0) + label.referenceY + label.shiftY);
  return true;
}

}  // namespace

bool PutBmp(Label& label, Session& session, const Line& line) {
  return Put(label, session, line, DecodeBmp);
}

bool PutPcx(Label& label, Session& session, const Line& line) {
  return Put(label, session, line, DecodePcx);
}

}  // namespace quintara::render::tspl
