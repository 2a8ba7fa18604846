/*
 * Implements the vtbase command-line tool. parseToolOptions turns the arguments into ToolOptions,
 * and runTool hands them to a Tool, which checks the command, picks the area from --type/--path or
 * from a configuration, creates the message base and dispatches one command. Reading commands on a
 * missing base answer as for an empty area. post may create the base, reads its text from standard
 * input, adds tear, origin and control lines, translates the charset and writes the message.
 * Results go to the output stream and errors to the error stream, and each command returns one of
 * the tool's status codes.
 */
#include "vtbase/base_tool.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>

#include "areas/line_choices.h"
#include "areas/message_base_factory.h"
#include "areas/message_reading.h"
#include "areas/msgid_serial.h"
#include "areas/new_message_lines.h"
#include "areas/reply_link_rebuild.h"
#include "areas/reply_linking.h"
#include "areas/saved_mail_notices.h"
#include "base/data_directory.h"
#include "base/version.h"
#include "charset/charset_maps.h"
#include "charset/translate.h"
#include "config/area_list.h"
#include "config/area_record.h"
#include "config/config_reader.h"
#include "config/language.h"
#include "config/settings.h"
#include "fido/address.h"
#include "fido/attributes.h"
#include "fido/control_lines.h"
#include "msgbase/base_creation.h"
#include "msgbase/message_base.h"
#include "platform/clock.h"
#include "vtbase/json_text.h"

namespace vt {

namespace {

const char kHelp[] =
    "Usage: vtbase AREA COMMAND [ARGUMENTS]\n"
    "\n"
    "Reads and writes one message area through the editor's message base code.\n"
    "\n"
    "AREA is either\n"
    "  --type msg|hudson|jam|squish --path PATH [--board N]\n"
    "        [--kind echomail|netmail|local|email|news] [--user N]\n"
    "        [--user-name NAME]\n"
    "      (kind defaults to local; --user is the last-read user number,\n"
    "      --user-name the user whose last-read record a JAM base keeps)\n"
    "or\n"
    "  -c CONFIG --area TAG\n"
    "      (the configuration's area, user settings and addresses apply)\n"
    "and either may add --maps DIR (the folder of the charset maps)\n"
    "\n"
    "Commands:\n"
    "  count      prints count=N lastread=I\n"
    "  list       one JSON object per message in index order (JSON Lines)\n"
    "  show N     the message numbered N as one JSON object, with its lines,\n"
    "             translated from the charset its CHRS kludge names into the\n"
    "             IBM PC set as the reader shows it; --raw gives the stored bytes\n"
    "  post       writes a new message and prints its number:\n"
    "               --from NAME --to NAME --subject TEXT --orig ADDRESS\n"
    "               [--dest ADDRESS] [--attr \"PVT LOC ...\"]\n"
    "               [--date \"YYYY-MM-DD HH:MM:SS\"] [--reply-to NUMBER]\n"
    "               [--replyid TEXT] [--charset NAME] [--raw-text]\n"
    "             The text is read from standard input, lines ended by LF.\n"
    "             Echomail gets a tear line and an origin line (the area's\n"
    "             origin, the sender's address) unless the text ends with an\n"
    "             origin line or --raw-text says the text is complete.\n"
    "             --reply-to N answers message N: its MSGID becomes the REPLY\n"
    "             line (unless --replyid is given) and both messages are linked.\n"
    "             With -c the tosser's notices are written as the editor\n"
    "             writes them (export lists, echotoss log, semaphore files).\n"
    "             --charset NAME translates names, subject and text from the\n"
    "             IBM PC set into NAME with the write maps (UTF-8 too) and writes\n"
    "             the CHRS kludge the maps give (none when no map fits);\n"
    "             --charset \"NAME LEVEL\" takes the text as already in that set\n"
    "             and writes the value as it is.\n"
    "             Control lines written: FMPT, TOPT and INTL in netmail areas,\n"
    "             MSGID, REPLY, PID, CHRS, FLAGS (names no stored attribute\n"
    "             word carries). Without --attr the area's attributes apply\n"
    "             (LOC for --type areas). With -c, --orig defaults to the\n"
    "             area's own address.\n"
    "  delete N   deletes the message numbered N\n"
    "  relink     rebuilds the reply links of the whole area (by subject in\n"
    "             *.MSG and Hudson areas, by MSGID and REPLY elsewhere) and\n"
    "             prints messages=N linked=L skipped=S\n"
    "\n"
    "count, list and show never create a base: a path with no *.MSG, JAM or\n"
    "Squish base there reads as an empty area. post makes a missing base (a\n"
    "*.MSG or Squish one with its folder).\n"
    "\n"
    "Charset maps (readmaps.dat, writmaps.dat) come from --maps DIR, else the\n"
    "configuration's home directory with -c when it holds them, else the\n"
    "shipped ones (beside vtbase, or in <prefix>/share/veltrim).\n"
    "\n"
    "Objects carry: index, number, from, to, subject, orig, dest, written,\n"
    "arrived (null when the base keeps no arrival date), attributes, timesRead,\n"
    "replyTo, replies, msgid, replyid, charset, textSize (and lines for show).\n"
    "Dates are \"YYYY-MM-DD HH:MM:SS\"; two-digit years below 80 are 20xx.\n"
    "Strings are byte for byte: each byte is the code point U+0000-U+00FF of\n"
    "the same value.\n"
    "\n"
    "Exit status: 0 success, 1 message base error (text on standard error),\n"
    "2 usage error.\n";

// Options that take a value, and where it goes.
struct ValueOption {
  const char* name;
  // A pointer to member, so one table can set any optional text field of ToolOptions.
  std::optional<std::string> ToolOptions::*field;
};

// Scanned before the other options; a name here takes its value as plain text, unchecked.
constexpr ValueOption kTextOptions[] = {
    {"--from", &ToolOptions::from},       {"--to", &ToolOptions::to},
    {"--subject", &ToolOptions::subject}, {"--orig", &ToolOptions::orig},
    {"--dest", &ToolOptions::dest},       {"--attr", &ToolOptions::attr},
    {"--date", &ToolOptions::date},       {"--replyid", &ToolOptions::replyId},
    {"--charset", &ToolOptions::charset},
};

bool readUnsigned(const std::string& text, uint32_t& value) {
  // More than ten digits cannot fit in 32 bits, and ten digits cannot overflow the 64-bit sum;
  // 4294967296 passes the length check but fails the range check.
  if (text.empty() || text.size() > 10) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > UINT32_MAX) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

// 0 marks an unknown type, which the caller reports as a usage error.
int baseTypeOf(const std::string& type) {
  if (type == "msg") return kBaseMsg;
  if (type == "hudson") return kBaseHudson;
  if (type == "jam") return kBaseJam;
  if (type == "squish") return kBaseSquish;
  return 0;
}

int kindOf(const std::string& kind) {
  // An empty kind means local, so --kind can be left out; 0 marks an unknown kind.
  if (kind.empty() || kind == "local") return kKindLocal;
  if (kind == "echomail") return kKindEchomail;
  if (kind == "netmail") return kKindNetmail;
  if (kind == "email") return kKindEmail;
  if (kind == "news") return kKindNews;
  return 0;
}

// Returns kToolUsage so that callers can return its result directly.
int usage(std::ostream& err, const std::string& why) {
  err << "vtbase: " << why << "\nTry 'vtbase --help'.\n";
  return kToolUsage;
}

// The error and, where the base knows it, the file or the limit it concerns.
int baseError(std::ostream& err, const MessageBase& base, const std::string& what) {
  err << "vtbase: " << what << ": " << errorText(base.error()) << " (error " << base.error() << ")";
  if (!base.errorDetail().empty()) err << ": " << base.errorDetail();
  err << "\n";
  return kToolBaseError;
}

// Four-digit years from the two-digit years of the headers.
int fullYear(int32_t year) {
  // Values outside 0..99 are taken as full years already; 79 gives 2079 and 80 gives 1980.
  if (year < 0 || year > 99) return year;
  return year < 80 ? 2000 + year : 1900 + year;
}

std::string dateText(const BrokenDownTime& t) {
  char text[96];
  // The month is stored from 0, hence the +1.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", fullYear(t.year), t.month + 1,
                t.day, t.hour, t.minute, t.second);
  return text;
}

bool parseDate(const std::string& text, BrokenDownTime& t) {
  int year, month, day, hour, minute, second;
  char tail;
  // The trailing %c must find nothing: a count of 7 means text followed the seconds, and fewer
  // means a field was missing.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
                  &second, &tail) != 6) {
    return false;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59 ||
      year < 0 || hour < 0 || minute < 0 || second < 0) {
    return false;
  }
  t = BrokenDownTime();
  // Only two digits of the year are kept, as the headers hold them: 2025 becomes 25.
  t.year = year % 100;
  t.month = month - 1;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return true;
}

std::string withoutLineFeed(const std::string& text) {
  // Only one trailing LF is removed.
  if (!text.empty() && text.back() == '\n') return text.substr(0, text.size() - 1);
  return text;
}

JsonObject describe(const MessageHeader& h) {
  std::vector<std::string> names;
  // Names follow the order of kFlagNames; kScanned is added separately as "scn".
  for (const FlagName& entry : kFlagNames) {
    if (h.attributes & entry.bit) names.emplace_back(entry.name);
  }
  if (h.attributes & attr::kScanned) names.emplace_back("scn");
  std::vector<uint32_t> replies;
  for (uint32_t link : h.replies) {
    // Zero links are left out of the list.
    if (link != 0) replies.push_back(link);
  }
  JsonObject object;
  object.number("index", h.index)
      .number("number", h.number)
      .text("from", h.fromName)
      .text("to", h.toName)
      .text("subject", h.subject)
      .text("orig", formatAddress4D(h.origAddress))
      .text("dest", formatAddress4D(h.destAddress))
      .text("written", dateText(h.dateWritten));
  // A base without an arrival date gives JSON null rather than a date.
  if (h.hasArrivalDate) {
    object.text("arrived", dateText(h.dateArrived));
  } else {
    object.null("arrived");
  }
  object.texts("attributes", names)
      .number("timesRead", h.timesRead)
      .number("replyTo", h.replyTo)
      .numbers("replies", replies)
      .text("msgid", h.msgId)
      .text("replyid", h.replyId)
      .text("charset", h.charset)
      .number("textSize", h.textSize);
  return object;
}

// Runs one command per invocation. It holds the streams, the chosen area and settings (its own or
// the configuration's), the base and the charset maps, which are loaded on first need.
class Tool {
 public:
  Tool(const ToolOptions& options, std::istream& in, std::ostream& out, std::ostream& err)
      : options_(options), in_(in), out_(out), err_(err) {}

  int run() {
    // Help comes before everything else, even a bad command.
    if (options_.help) {
      out_ << kHelp;
      return kToolOk;
    }
    static const char* const kCommands[] = {"count", "list", "show", "post", "delete", "relink"};
    const std::string& command = options_.command;
    bool known = false;
    // The command is checked before any area or base is touched.
    for (const char* name : kCommands) known = known || command == name;
    if (command.empty()) return usage(err_, "no command given");
    if (!known) return usage(err_, "unknown command '" + command + "'");
    // show and delete take exactly one message number and the other commands take none, so any
    // extra word is an error.
    size_t operands = (command == "show" || command == "delete") ? 1 : 0;
    if (options_.operands.size() != operands) {
      return usage(err_, "'" + options_.command + "' takes " + std::to_string(operands) +
                             " operand" + (operands == 1 ? "" : "s"));
    }
    if (int status = chooseArea(); status != kToolOk) return status;

    std::string why;
    // On failure why holds the reason, which is printed as given.
    base_ = createMessageBase(*area_, *settings_, &why);
    if (!base_) {
      err_ << "vtbase: " << why << "\n";
      return kToolBaseError;
    }
    // Reading commands never create a base: one that is not there yet is an
    // empty area.
    const bool reading = command == "count" || command == "list" || command == "show";
    // absent_ is set only for reading commands. dispatch and the reading commands check it instead
    // of calling into the unopened base, so show then reports that there is no such message.
    absent_ = reading && base_->baseAbsent();
    if (absent_) return dispatch();
    // A post makes a missing base with its folder, whatever the format (the
    // *.MSG and Squish bases make their folders themselves).
    if (command == "post" && area_->baseType() == kBaseJam && base_->baseAbsent() &&
        !makeBaseFolder(area_->path)) {
      err_ << "vtbase: the folder of " << area_->path << " cannot be made\n";
      return kToolBaseError;
    }
    base_->setOpenForPosting(command == "post");
    if (!base_->open()) return baseError(err_, *base_, "cannot open the area");
    int status = dispatch();
    // The base is closed whatever the command returned.
    base_->close();
    return status;
  }

 private:
  int chooseArea() {
    bool byConfig = !options_.configFile.empty() || !options_.areaTag.empty();
    bool byPath = !options_.type.empty() || !options_.path.empty();
    // The two ways of naming an area exclude each other; any option from both sides is a usage
    // error.
    if (byConfig && byPath) return usage(err_, "give either --type/--path or -c/--area");
    if (byConfig) return chooseConfiguredArea();
    if (options_.type.empty() || options_.path.empty()) {
      return usage(err_, "the area needs --type and --path");
    }
    int baseType = baseTypeOf(options_.type);
    if (baseType == 0) return usage(err_, "unknown base type '" + options_.type + "'");
    int kind = kindOf(options_.kind);
    if (kind == 0) return usage(err_, "unknown area kind '" + options_.kind + "'");
    // The area record built here carries the path, board, type and kind, with LOC attributes that
    // post uses when --attr is missing.
    ownArea_.tag = "AREA";
    ownArea_.path = options_.path;
    // The parser limits --board to 1..200, so the narrowing cast keeps the value.
    ownArea_.board = static_cast<int16_t>(options_.board);
    ownArea_.setBaseType(static_cast<uint8_t>(baseType));
    ownArea_.setKind(static_cast<uint8_t>(kind));
    ownArea_.attributes = attr::kLocal;
    if (options_.user) {
      // One --user number serves as the last-read user for every base format.
      ownSettings_.msgLastReadNumber = *options_.user;
      ownSettings_.hudsonUserNumber = *options_.user;
      ownSettings_.squishUserNumber = *options_.user;
    }
    // --user-name becomes an identity in the settings: the user whose last-read record a JAM base
    // keeps.
    if (options_.userName) ownSettings_.identities.push_back(Identity{*options_.userName, {}});
    area_ = &ownArea_;
    settings_ = &ownSettings_;
    return kToolOk;
  }

  int chooseConfiguredArea() {
    if (options_.configFile.empty() || options_.areaTag.empty()) {
      return usage(err_, "-c CONFIG needs --area TAG");
    }
    // With -c the kind and the user come from the configuration, so giving them is a usage error.
    if (!options_.kind.empty() || options_.user || options_.userName) {
      return usage(err_, "--kind and --user come from the configuration with -c");
    }
    std::string directory = ".";
    // The configuration's folder is everything before the last slash or backslash, or "." for a
    // bare file name.
    size_t slash = options_.configFile.find_last_of("/\\");
    if (slash != std::string::npos) directory = options_.configFile.substr(0, slash);
    // The configuration's reports are told in the editor's texts.
    if (!options_.programDirectory.empty()) loadLanguageFile(options_.programDirectory);
    loadConfiguration(options_.configFile, directory, 0);
    int found = findAreaByTag(options_.areaTag);
    // A separator entry in the area list is not an area and counts as not found.
    if (found < 0 || areaList().at(found).isSeparator()) {
      return usage(err_, "no area '" + options_.areaTag + "' in " + options_.configFile);
    }
    area_ = &areaList().at(found);
    settings_ = &settings();
    return kToolOk;
  }

  int dispatch() {
    const std::string& command = options_.command;
    if (command == "count") return count();
    if (command == "list") return list();
    if (command == "post") return post();
    if (command == "relink") return relink();
    uint32_t number = 0;
    // Zero is refused as a message number, and readUnsigned refuses signs, spaces and values above
    // 32 bits.
    if (!readUnsigned(options_.operands[0], number) || number == 0) {
      return usage(err_, "'" + options_.operands[0] + "' is not a message number");
    }
    // Numbers map to indexes counted from 1; 0 means there is no such message, and an absent base
    // has none.
    uint32_t index = absent_ ? 0 : base_->numberToIndex(number);
    if (index == 0) {
      err_ << "vtbase: no message number " << number << "\n";
      return kToolBaseError;
    }
    // Only show and delete reach this point, each with its one operand.
    return command == "show" ? show(index) : remove(index);
  }

  int count() {
    uint32_t messages = absent_ ? 0 : base_->messageCount();
    uint32_t lastRead = absent_ ? 0 : base_->lastRead();
    out_ << "count=" << messages << " lastread=" << lastRead << "\n";
    return kToolOk;
  }

  int list() {
    int status = kToolOk;
    if (absent_) return status;
    // A message that cannot be read is reported and skipped: the others are still listed, but the
    // status ends as a base error.
    for (uint32_t index = 1; index <= base_->messageCount(); ++index) {
      if (!readWholeMessage(*base_, index)) {
        status = baseError(err_, *base_, "message " + std::to_string(index));
        continue;
      }
      // One object per line gives JSON Lines.
      out_ << describe(base_->header()).str() << "\n";
    }
    return status;
  }

  int show(uint32_t index) {
    if (!readWholeMessage(*base_, index)) return baseError(err_, *base_, "cannot read the message");
    // The maps are needed only when the message names a charset, so --raw or a message without one
    // never loads them.
    if (!options_.raw && !base_->header().charset.empty()) {
      if (int status = loadMaps(); status != kToolOk) return status;
      translateMessage(maps_, base_->header(), CharsetDirection::Read);
    }
    std::vector<std::string> lines;
    for (const TextLine& line : base_->header().bodyLines) {
      // Lines are printed without their LF.
      lines.push_back(withoutLineFeed(line.text));
    }
    // show adds the lines array to the same object that list prints.
    out_ << describe(base_->header()).texts("lines", lines).str() << "\n";
    return kToolOk;
  }

  int relink() {
    RelinkSummary summary;
    if (!rebuildReplyLinks(*base_, nullptr, &summary)) {
      err_ << "vtbase: this kind of base has no way to rebuild reply links\n";
      return kToolBaseError;
    }
    out_ << "messages=" << summary.messages << " linked=" << summary.linked
         << " skipped=" << summary.skipped << "\n";
    return kToolOk;
  }

  int remove(uint32_t index) {
    // If selecting fails, deleteMessage is not called.
    if (!base_->selectMessage(index) || !base_->deleteMessage()) {
      return baseError(err_, *base_, "cannot delete the message");
    }
    return kToolOk;
  }

  int post() {
    // from, to and subject are required; the first one missing is named.
    for (auto [value, name] : {std::pair{&options_.from, "--from"},
                               {&options_.to, "--to"},
                               {&options_.subject, "--subject"}}) {
      if (!*value) return usage(err_, std::string("post needs ") + name);
    }
    // A configured area has its own address; a --type area has none.
    const FidoAddress& own = area_->address;
    // Only a configured area can stand in for --orig, and only when some part of its address is
    // non-zero.
    const bool areaAddress = !options_.configFile.empty() &&
                             (own.zone != 0 || own.net != 0 || own.node != 0 || own.point != 0);
    if (!options_.orig && !areaAddress) return usage(err_, "post needs --orig");
    // Netmail must have a destination address; other kinds may leave it empty.
    if (area_->kind() == kKindNetmail && !options_.dest) {
      return usage(err_, "netmail needs --dest");
    }
    // A reply answers a message of this area: its MSGID becomes the REPLY
    // line unless --replyid gives one, and both are linked after writing.
    std::string parentId;
    if (options_.replyTo) {
      // The parent is read before the header is cleared, because the same header then holds the
      // new message; only its MSGID is kept.
      const uint32_t parent = base_->numberToIndex(*options_.replyTo);
      if (parent == 0 || !readWholeMessage(*base_, parent)) {
        err_ << "vtbase: there is no message " << *options_.replyTo << " to reply to\n";
        return kToolBaseError;
      }
      parentId = base_->header().msgId;
    }
    MessageHeader& h = base_->header();
    h.clear();
    h.fromName = *options_.from;
    h.toName = *options_.to;
    h.subject = *options_.subject;
    if (options_.orig) {
      parseFullAddress(h.origAddress, *options_.orig);
    } else {
      h.origAddress = area_->address;
    }
    if (options_.dest) parseFullAddress(h.destAddress, *options_.dest);
    if (options_.date) {
      if (!parseDate(*options_.date, h.dateWritten)) {
        return usage(err_, "--date wants \"YYYY-MM-DD HH:MM:SS\"");
      }
    } else {
      // Without --date the current local time is copied field by field, with the year cut to two
      // digits as parseDate does.
      const platform::LocalTime local = platform::localTime(platform::secondsSince1970());
      h.dateWritten.second = local.second;
      h.dateWritten.minute = local.minute;
      h.dateWritten.hour = local.hour;
      h.dateWritten.day = local.day;
      h.dateWritten.month = local.month;
      h.dateWritten.year = local.year % 100;
      h.dateWritten.weekday = local.weekday;
      h.dateWritten.yearDay = local.yearDay;
    }
    if (options_.attr) {
      h.attributes = parseFlagNames(*options_.attr);
    } else {
      // An area with kNoAttributes falls back to LOC.
      h.attributes = area_->attributes == kNoAttributes ? attr::kLocal : area_->attributes;
    }
    // replyTo keeps the parent's number as given.
    if (options_.replyTo) h.replyTo = *options_.replyTo;
    if (options_.replyId) {
      // The REPLY value is cut to kMaxKludgeValue bytes, whether given or taken from the parent.
      h.replyId = options_.replyId->substr(0, kMaxKludgeValue);
    } else {
      h.replyId = parentId.substr(0, kMaxKludgeValue);
    }
    // The value is cut to kMaxCharsetLength before convertCharset checks it for a blank.
    if (options_.charset) h.charset = options_.charset->substr(0, kMaxCharsetLength);

    // Order matters here. Tear and origin lines join the body before translation, so they are
    // translated with it. Control lines are added afterwards, so they use the charset value that
    // translation may have cleared.
    readText(h.bodyLines);
    if (area_->kind() == kKindEchomail && !options_.rawText) addTearAndOrigin(h);
    if (int status = convertCharset(h); status != kToolOk) return status;
    if (int status = addControlLines(h); status != kToolOk) return status;
    if (!base_->writeMessage(false)) return baseError(err_, *base_, "cannot write the message");
    // The new message's number comes from the base's current index after the write.
    const uint32_t number = base_->indexToNumber(base_->current());
    // The tosser's notices, for a configured area (export lists, echotoss
    // log, semaphores); a --type area has no configuration to name them.
    if (!options_.configFile.empty() && !afterSave(*base_, *area_, *settings_)) {
      err_ << "vtbase: the message is saved, but a notice for the tosser could not be written\n";
    }
    base_->releaseMessage();
    // Linking runs after releaseMessage and works by message numbers; a failure here is also only
    // a warning.
    if (options_.replyTo && !linkReply(*base_, area_->baseType(), *options_.replyTo, number)) {
      err_ << "vtbase: the message is saved, but it could not be linked to message "
           << *options_.replyTo << "\n";
    }
    out_ << number << "\n";
    return kToolOk;
  }

  // Echomail ends with a tear line and an origin line naming the sender's
  // address, as the editor writes it; a text that ends with an origin line
  // keeps its own.
  void addTearAndOrigin(MessageHeader& h) {
    const TextLine* last = h.bodyLines.last();
    // A text whose last line is an origin line keeps it and gets no tear line either.
    if (last != nullptr && last->text.starts_with(" * Origin:")) return;
    std::string origin = chooseOrigin(*area_);
    // Without an origin set for the area, the program title is used.
    if (origin.empty()) origin = kProgramTitle;
    h.bodyLines.append("--- " + chooseTearline(*area_) + "\n");
    h.bodyLines.append(" * Origin: " + origin + " (" + formatAddress4D(h.origAddress) + ")\n");
  }

  // A bare set name is a profile's charset: the texts are translated into it
  // and the kludge value becomes what the maps give, or nothing when no map
  // fits. A value with a level names the set the text is already in.
  int convertCharset(MessageHeader& h) {
    // A value containing a blank or tab carries a level and is written untranslated; an empty
    // value means no charset.
    if (h.charset.empty() || h.charset.find_first_of(" \t") != std::string::npos) return kToolOk;
    if (int status = loadMaps(); status != kToolOk) return status;
    if (!translateMessage(maps_, h, CharsetDirection::Write)) {
      err_ << "vtbase: no write map for charset '" << h.charset
           << "': the text is written as given, without a CHRS kludge\n";
      // Clearing the value keeps the CHRS line out.
      h.charset.clear();
    }
    return kToolOk;
  }

  int loadMaps() {
    // The maps are loaded at most once per run.
    if (mapsLoaded_) return kToolOk;
    std::string directory = options_.mapsDirectory;
    if (directory.empty()) {
      // --maps comes first. Otherwise, with -c, charsetMapsDirectory chooses between the home
      // directory and the shipped folder; without -c the shipped folder is used.
      std::string shipped =
          dataDirectory(options_.programDirectory.empty() ? "." : options_.programDirectory);
      directory = !options_.configFile.empty()
                      ? charsetMapsDirectory(settings_->homeDirectory, shipped)
                      : shipped;
    }
    if (directory.empty()) directory = ".";
    std::string badFile;
    // On failure badFile names the file that did not load, and it is joined to the directory in
    // the message.
    if (!maps_.load(directory, &badFile)) {
      err_ << "vtbase: invalid charset translation file " << directory << "/" << badFile << "\n";
      return kToolBaseError;
    }
    mapsLoaded_ = true;
    return kToolOk;
  }

  // The new message's control lines, with a MSGID serial from the serial file
  // in the configuration's home directory, or beside the base without one.
  int addControlLines(MessageHeader& h) {
    std::string why;
    // A serial failure stops the post before anything is written.
    std::optional<uint32_t> serial =
        takeMsgIdSerial(serialDirectory(), platform::secondsSince1970(), &why);
    if (!serial) {
      err_ << "vtbase: " << why << "\n";
      return kToolBaseError;
    }
    NewMessageContext context;
    context.netmail = area_->kind() == kKindNetmail;
    context.serial = *serial;
    context.pid = kPidString;
    // A zero UTC offset leaves the context's own default.
    if (settings_->utcOffset != 0) context.utcOffset = settings_->utcOffset;
    addNewMessageControlLines(h, context);
    return kToolOk;
  }

  std::string serialDirectory() const {
    if (!options_.configFile.empty() && !settings_->homeDirectory.empty()) {
      return settings_->homeDirectory;
    }
    // A Squish or JAM path names the base's files without their extension.
    std::string path = area_->path;
    if (area_->baseType() == kBaseSquish || area_->baseType() == kBaseJam) {
      size_t slash = path.find_last_of("/\\");
      // A JAM path /mail/echo becomes /mail and a bare name becomes "."; a *.MSG path is already a
      // folder and stays as it is.
      path = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    }
    return path.empty() ? std::string(".") : path;
  }

  void readText(TextLineList& lines) {
    // All of standard input is read at once.
    std::string text((std::istreambuf_iterator<char>(in_)), std::istreambuf_iterator<char>());
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      // Each line gets its LF back, and a last line without one is kept too. "a\nb" and "a\nb\n"
      // both give two lines, because a final LF adds no empty line.
      lines.append(text.substr(start, end - start) + "\n");
      start = end + 1;
    }
  }

  const ToolOptions& options_;
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  AreaRecord ownArea_;
  Settings ownSettings_;
  const AreaRecord* area_ = nullptr;
  const Settings* settings_ = nullptr;
  std::unique_ptr<MessageBase> base_;
  CharsetMaps maps_;
  bool mapsLoaded_ = false;
  bool absent_ = false;  // a reading command on a path with no base yet
};

}  // namespace

const char* toolHelpText() {
  return kHelp;
}

bool parseToolOptions(const std::vector<std::string>& args, ToolOptions& options,
                      std::string& why) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    // Only long options may carry "=value"; "--" alone and short options such as -c take their
    // value from the next argument.
    if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      size_t equals = arg.find('=');
      if (equals != std::string::npos) {
        inlineValue = arg.substr(equals + 1);
        arg = arg.substr(0, equals);
      }
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--raw") {
      options.raw = true;
      continue;
    }
    if (arg == "--raw-text") {
      options.rawText = true;
      continue;
    }
    // An empty word, a lone "-" and words not starting with '-' are positional: the first is the
    // command and the rest are operands, wherever the options stand.
    if (arg.empty() || arg[0] != '-' || arg == "-") {
      if (options.command.empty()) {
        options.command = arg;
      } else {
        options.operands.push_back(arg);
      }
      continue;
    }
    // The value is the part after '=', or else the next argument, which is consumed even if it
    // starts with '-'.
    auto value = [&](std::string& target) {
      if (inlineValue) {
        target = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) {
        why = arg + " needs a value";
        return false;
      }
      target = args[++i];
      return true;
    };
    std::string text;
    bool matched = false;
    for (const ValueOption& option : kTextOptions) {
      if (arg == option.name) {
        if (!value(text)) return false;
        // Repeating an option keeps its last value.
        options.*option.field = text;
        matched = true;
      }
    }
    if (matched) continue;
    if (arg == "--type") {
      if (!value(options.type)) return false;
    } else if (arg == "--path") {
      if (!value(options.path)) return false;
    } else if (arg == "--kind") {
      if (!value(options.kind)) return false;
    } else if (arg == "-c" || arg == "--config") {
      if (!value(options.configFile)) return false;
    } else if (arg == "--area") {
      if (!value(options.areaTag)) return false;
    } else if (arg == "--maps") {
      if (!value(options.mapsDirectory)) return false;
    } else if (arg == "--user-name") {
      std::string name;
      if (!value(name)) return false;
      options.userName = name;
    } else if (arg == "--board" || arg == "--user" || arg == "--reply-to") {
      uint32_t number = 0;
      if (!value(text)) return false;
      if (!readUnsigned(text, number)) {
        why = arg + " wants a number, not '" + text + "'";
        return false;
      }
      if (arg == "--board") {
        if (number < 1 || number > 200) {
          why = "--board wants 1 to 200";
          return false;
        }
        options.board = static_cast<int32_t>(number);
      } else if (arg == "--user") {
        options.user = number;
      } else {
        options.replyTo = number;
      }
    } else {
      why = "unknown option '" + arg + "'";
      return false;
    }
  }
  // Success means only that each word was understood; whether the options fit together is checked
  // by Tool::run.
  return true;
}

int runTool(const ToolOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  // A Tool lives for one run, and its status is the tool's exit status.
  Tool tool(options, in, out, err);
  return tool.run();
}

}  // namespace vt
