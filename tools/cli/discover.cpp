// quintara discover [--timeout S]: network printers that answer the
// discovery broadcast; quintara set-address: new settings for one of them.
#include <quintara.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli_error.h"
#include "commands.h"
#include "common/net_text.h"

namespace cli {

using quintara::tools::Ipv4;
using quintara::tools::Ipv4Text;
using quintara::tools::MacText;
using quintara::tools::ParseIpv4;
using quintara::tools::ParseMac;

namespace {

// Each printer once, in the order it first answered (a printer reachable
// from several local addresses answers each search).
void Collect(const NetDeviceRecord* record, void* context) {
  // The cast is unchecked: context must be the address of a std::vector<NetDeviceRecord>, as the
  // discover callback passes it.
  auto& found = *static_cast<std::vector<NetDeviceRecord>*>(context);
  if (record == nullptr) return;
  for (const auto& f : found) {
    // Compared by hardware address, not IP address, so two printers set to the same IP address
    // both stay in the list. For a repeated one the first answer is kept and later ones are
    // dropped, even if their other fields differ.
    if (std::memcmp(f.mac, record->mac, sizeof f.mac) == 0) return;
  }
  // Stores a copy, so the list does not depend on how long the library keeps the record after this
  // call.
  found.push_back(*record);
}

// Why a search could not start (SearchEscNetDevice gives -1 for each
// cause): no interface to broadcast from, or the search port is taken.
std::string WhyNoSearch() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return "the list of network interfaces cannot be read";
  bool usable = false;
  for (const ifaddrs* i = list; i != nullptr && !usable; i = i->ifa_next) {
    usable = i->ifa_addr != nullptr && i->ifa_addr->sa_family == AF_INET &&
             (i->ifa_flags & IFF_UP) != 0 && (i->ifa_flags & IFF_LOOPBACK) == 0 &&
             (i->ifa_flags & IFF_BROADCAST) != 0 && i->ifa_broadaddr != nullptr;
  }
  freeifaddrs(list);
  if (!usable) {
    return "no network interface to search from (an interface that is up, not loopback, with a "
           "broadcast address)";
  }
  return "UDP port 9600 is in use (another search is running on this computer?)";
}

}  // namespace

void AddDiscoverCommand(CLI::App& app, Report& report) {
  static int timeout = 3;
  CLI::App* cmd = app.add_subcommand(
      "discover", "find network printers on the local subnets by broadcast (UDP 9000)");
  cmd->add_option("--timeout", timeout, "seconds to wait for answers (0-600, default 3)")
      ->check(CLI::Range(0, 600));
  AddJsonFlag(*cmd, report);
  cmd->footer(R"(Examples:
  quintara discover
  quintara discover --timeout 10 --json

Printers answer from any address, even one outside this computer's subnet:
"quintara set-address" then gives them one that fits. The search uses UDP port
9600 of each local address: one search at a time.)");
  cmd->callback([&report] {
    std::vector<NetDeviceRecord> found;
    int code = SearchEscNetDevice(timeout, &Collect, &found);
    if (code != QUINTARA_OK) {
      if (code == QUINTARA_ERROR_ARGUMENT) FailBecause("cannot search", WhyNoSearch(), code);
      FailPrinter("cannot search", code);
    }
    if (report.json()) {
      Json list = Json::array();
      for (const auto& r : found) {
        Json j;
        j["mac"] = MacText(r.mac);
        j["ip"] = Ipv4Text(r.ip);
        j["mask"] = Ipv4Text(r.mask);
        j["gateway"] = Ipv4Text(r.gateway);
        j["dhcp"] = r.dhcp != 0;
        j["port"] = "NET," + Ipv4Text(r.ip) + ",9100";
        list.push_back(j);
      }
      Json doc;
      doc["printers"] = list;
      report.EmitJson(doc);
      return;
    }
    if (found.empty()) {
      std::printf("no printer answered within %d s\n", timeout);
      return;
    }
    std::printf("%-17s  %-15s  %-15s  %-15s  %s\n", "MAC", "IP", "MASK", "GATEWAY", "DHCP");
    for (const auto& r : found) {
      std::printf("%-17s  %-15s  %-15s  %-15s  %s\n", MacText(r.mac).c_str(),
                  Ipv4Text(r.ip).c_str(), Ipv4Text(r.mask).c_str(), Ipv4Text(r.gateway).c_str(),
                  r.dhcp ? "on" : "off");
    }
  });
}

void AddSetAddressCommand(CLI::App& app, Report&) {
  struct Args {
    std::string mac, ip, mask, gateway;
    bool dhcp = false;
  };
  static Args args;
  CLI::App* cmd = app.add_subcommand(
      "set-address", "give a network printer (found by discover) a new address by broadcast");
  cmd->add_option("--mac", args.mac, "the printer's MAC address, as discover shows it")->required();
  cmd->add_option("--ip", args.ip, "new IPv4 address")->required();
  cmd->add_option("--mask", args.mask, "new subnet mask")->required();
  cmd->add_option("--gateway", args.gateway, "new default gateway")->required();
  cmd->add_flag("--dhcp", args.dhcp,
                "take the address by DHCP instead (the others stay as fallback)");
  cmd->footer(R"(Examples:
  quintara set-address --mac 02:51:45:00:00:01 --ip 192.168.1.90 --mask 255.255.255.0 --gateway 192.168.1.1
  quintara set-address --mac 02-51-45-00-00-01 --ip 0.0.0.0 --mask 0.0.0.0 --gateway 0.0.0.0 --dhcp

The printer does not answer; run "quintara discover" afterwards to check.)");
  cmd->callback([] {
    auto mac = ParseMac(args.mac);
    if (!mac)
      FailUsage("--mac wants six hex pairs such as 02:51:45:00:00:01, got \"" + args.mac + "\"");
    std::array<Ipv4, 3> addresses;
    const std::pair<const char*, const std::string*> fields[] = {
        {"--ip", &args.ip}, {"--mask", &args.mask}, {"--gateway", &args.gateway}};
    for (std::size_t i = 0; i < 3; ++i) {
      auto ip = ParseIpv4(*fields[i].second);
      if (!ip) {
        FailUsage(std::string(fields[i].first) +
                  " wants a dotted IPv4 address such as 192.168.1.90, got \"" + *fields[i].second +
                  "\"");
      }
      addresses[i] = *ip;
    }
    int code = SetEscNetInfo(mac->data(), addresses[0].data(), addresses[1].data(),
                             addresses[2].data(), args.dhcp ? 1 : 0);
    if (code != QUINTARA_OK) {
      FailPrinter(
          "cannot broadcast the new settings (UDP port 9600 in use, or no usable interface)", code);
    }
    std::printf("sent to %s: address %s, mask %s, gateway %s, DHCP %s\n",
                MacText(mac->data()).c_str(), Ipv4Text(addresses[0].data()).c_str(),
                Ipv4Text(addresses[1].data()).c_str(), Ipv4Text(addresses[2].data()).c_str(),
                args.dhcp ? "on" : "off");
  });
}

}  // namespace cli
