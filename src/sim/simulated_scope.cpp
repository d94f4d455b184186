/*
 * Splits the serial byte stream into commands with a small state machine: ':' starts an LX200
 * command ending at '#', 'G' or 'M' a fixed-length AO command, 0xA5 a four-byte accessory command,
 * and 'K' and 'H' stand alone. Each finished command goes to the mount, the AO unit or the
 * accessory position, and its answer is appended to the result.
 */
#include "sim/simulated_scope.h"

#include "telescope/ao_text.h"
#include "telescope/lx200_text.h"

namespace vesperin::sim {

namespace {

// Longer than any LX200 command: a stream that never closes one is dropped.
inline constexpr std::size_t kLongestCommand = 40;
inline constexpr unsigned char kAccessoryStart = 0xA5;

}  // namespace

// Every finished command passes here, so the log sees each raw command with its answer and parsing
// restarts in Idle.
std::string SimulatedScope::finish(std::string answer) {
    if (log_) log_(pending_, answer);
    pending_.clear();
    state_ = State::Idle;
    return answer;
}

std::string SimulatedScope::receive(std::string_view bytes) {
    std::string answers;
    for (char c : bytes) {
        switch (state_) {
            case State::Idle:
                pending_.clear();
                pending_.push_back(c);
                if (c == ':') {
                    state_ = State::Lx200;
                } else if (c == 'G' || c == 'M') {
                    state_ = State::Ao;
                } else if (c == 'K') {
                    ao_.command(decodeAo(pending_));
                    answers += finish("");
                } else if (c == 'H') {
                    answers += finish("H");
                } else if (static_cast<unsigned char>(c) == kAccessoryStart) {
                    state_ = State::Accessory;
                }
                // '#' on its own is an empty command; anything else is noise.
                break;
            case State::Lx200:
                pending_ += c;
                if (c == '#') {
                    // The body drops the leading ':' and the closing '#', so ":Q#" reaches the
                    // decoder as "Q".
                    const std::string_view body = std::string_view(pending_).substr(1, pending_.size() - 2);
                    answers += finish(mount_.command(decodeLx200(body)));
                } else if (pending_.size() > kLongestCommand) {
                    pending_.clear();
                    state_ = State::Idle;
                }
                break;
            case State::Ao:
                pending_ += c;
                if (pending_.size() == kAoCommandBytes) {
                    ao_.command(decodeAo(pending_));
                    answers += finish("");
                }
                break;
            case State::Accessory:
                pending_ += c;
                if (pending_.size() == 4) {
                    // An undecodable accessory command leaves the position as it was but still
                    // ends the command.
                    if (auto p = decodeAccessory(pending_)) accessoryPosition_ = *p;
                    answers += finish("");
                }
                break;
        }
    }
    return answers;
}

}  // namespace vesperin::sim
