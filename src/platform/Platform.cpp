/*
 * Fills the Platform with pointers to the services RealPlatform owns, so they are valid only as
 * long as that object lives.
 */
#include "platform/Platform.h"

namespace zorvik {

RealPlatform::RealPlatform(ProgramFolder folder) : registry_(std::make_unique<FileRegistry>()) {
    p_.folder = std::move(folder);
    p_.prompter = &prompter_;
    p_.modal = &modal_;
    p_.clock = &clock_;
    p_.registry = registry_.get();
    p_.process = &process_;
    p_.input = &input_;
    p_.shell = &shell_;
    p_.volumes = &volumes_;
    p_.files = &files_;
}

}  // namespace zorvik
