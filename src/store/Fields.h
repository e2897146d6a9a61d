#pragma once
// The field names of "Список" and "Зарплата" that the commands reach, and the one sort text.
namespace zorvik::fields {

inline constexpr const char* kKey = "key 1";
inline constexpr const char* kSurname = "Фамилия";
inline constexpr const char* kName = "Имя";
inline constexpr const char* kPatronymic = "Отчество";
inline constexpr const char* kNote = "Примечание";
inline constexpr const char* kAccount = "Номер счёта";
inline constexpr const char* kAmount = "Сумма";
inline constexpr const char* kNumber = "№ п/п";
inline constexpr const char* kSortBySurname = "Фамилия ASC";

}  // namespace zorvik::fields
