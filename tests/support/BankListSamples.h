#pragma once
// A bank list header with every value filled as forming fills it, for tests and benchmarks that
// write list files; each changes only the values its case is about.
#include "listfiles/BankListFile.h"
#include "platform/Text.h"

namespace zorvik::test {

inline BankListHeader sampleBankListHeader() {
    BankListHeader h;
    h.bankName = u("Сбербанк");
    h.paymentOrderNumber = "17";
    h.paymentOrderDate = "05.03.2024";
    h.kindCode = "01";
    h.currency = "810";
    h.organization = u("ООО «Ёлочка»");
    h.ogrn = "1027700132195";
    h.account = "40702810900000001234";
    h.contractNumber = "12";
    h.contractDate = "01.02.2023";
    return h;
}

}  // namespace zorvik::test
