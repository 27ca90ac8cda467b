#pragma once

// Fixed master data of the demo company: chart of accounts, articles, names and places.

#include <cstdint>

namespace demogen::catalog {

struct Account {
    const char* code;
    const char* description;
    const char* optionalCode;   // "" when none
    const char* paymentMedium;  // MEDIODEPAGO, "" when none
    const char* viewType;       // TIPOVISTA, "" when none
};

struct Article {
    const char* code;
    const char* description;
    const char* unit;
    std::int64_t priceCents;    // sale price; purchases cost 70 %
};

struct City {
    const char* name;
    const char* district;
    const char* postcode;
    const char* areaCode;
};

struct CodeName {
    const char* code;
    const char* name;
};

// Chart of accounts without the customer and supplier sub-accounts. Codes shorter than ten
// characters are headings.
extern const Account kAccounts[];
extern const int kAccountCount;

extern const Article kArticles[];
extern const int kArticleCount;

extern const City kCities[];
extern const int kCityCount;

extern const char* const kStreets[];
extern const int kStreetCount;
extern const char* const kFirstNames[];
extern const int kFirstNameCount;
extern const char* const kLastNames[];
extern const int kLastNameCount;
extern const char* const kSupplierTrades[];
extern const int kSupplierTradeCount;
extern const char* const kPlaceNames[];
extern const int kPlaceNameCount;
extern const char* const kCompanyForms[];
extern const int kCompanyFormCount;

extern const CodeName kBanks[];
extern const int kBankCount;
extern const CodeName kSellers[];
extern const int kSellerCount;
extern const CodeName kConditions[];
extern const int kConditionCount;
extern const CodeName kTasks[];
extern const int kTaskCount;

// Voucher types with their descriptions.
extern const CodeName kVoucherTypes[];
extern const int kVoucherTypeCount;

} // namespace demogen::catalog
