// Reads of the mockup service on the hand-written trees: as recorded, errors, HEAD, ETags,
// authentication and sessions, $expand and recorded headers.
#include <string>

#include <nlohmann/json.hpp>

#include "tests/emulator/mockup_fixture.hpp"

#include <gtest/gtest.h>

namespace emulator_test {
namespace {

using nlohmann::json;

class MockupReadTest : public MockupFixture {};

TEST_F(MockupReadTest, ServiceRootIsOpenAndAsRecorded) {
    const json recorded = Recorded("short", "index.json");
    for (const std::string target : {"/redfish/v1", "/redfish/v1/"}) {
        const emulator::HttpResponse response = Send("GET", target, "", {});
        EXPECT_EQ(response.status, 200) << target;
        EXPECT_EQ(Body(response), recorded) << target;
        EXPECT_EQ(response.Header("OData-Version"), "4.0");
        EXPECT_EQ(response.Header("Content-Type"), "application/json");
    }
}

TEST_F(MockupReadTest, RedfishNamesVersionOne) {
    const emulator::HttpResponse response = Send("GET", "/redfish", "", {});
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(Body(response), (json{{"v1", "/redfish/v1/"}}));
}

TEST_F(MockupReadTest, GetAnswersTheResourceAsRecorded) {
    const json recorded = Recorded("short", "Systems/Sys.1/Storage/RAIDIntegrated/index.json");
    EXPECT_EQ(GetJson(kStorage), recorded);
    // Matched after percent-decoding and without one trailing slash; options that are not
    // "$" query parameters are ignored.
    EXPECT_EQ(GetJson("/redfish/v1/Systems/Sys%2E1/Storage/RAIDIntegrated/"), recorded);
    EXPECT_EQ(GetJson(std::string(kStorage) + "?only&excerpt"), recorded);
    EXPECT_EQ(Get(kStorage).Header("OData-Version"), "4.0");
}

TEST_F(MockupReadTest, UnknownUriIsNotFoundWithARedfishError) {
    const emulator::HttpResponse response = Get("/redfish/v1/Systems/Sys.2");
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(MessageId(response), "Base.1.8.ResourceNotFound");
    const json error = Body(response)["error"];
    EXPECT_EQ(error["code"], "Base.1.8.ResourceNotFound");
    EXPECT_NE(error["message"].get<std::string>().find("/redfish/v1/Systems/Sys.2"),
              std::string::npos);
    // A recording is some other BMC: our own Oem section is not shown.
    EXPECT_FALSE(error["@Message.ExtendedInfo"][0].contains("Oem"));
    EXPECT_EQ(response.Header("OData-Version"), "4.0");
    // The folder between resources is no resource.
    EXPECT_EQ(Get(std::string(kStorage) + "/Drives").status, 404);
}

TEST_F(MockupReadTest, HeadHasTheHeadersOfGetWithoutBody) {
    const emulator::HttpResponse get = Get(kSystem);
    const emulator::HttpResponse head = Send("HEAD", kSystem);
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.empty());
    EXPECT_EQ(head.headers, get.headers);
    EXPECT_EQ(Send("HEAD", "/redfish/v1/Nothing").status, 404);
}

TEST_F(MockupReadTest, ETagIsStableAndIfNoneMatchAnswersNotModified) {
    const std::string etag = Get(kSystem).Header("ETag");
    ASSERT_EQ(etag.size(), 18U);
    EXPECT_EQ(etag.front(), '"');
    EXPECT_EQ(Get(kSystem).Header("ETag"), etag);
    EXPECT_NE(Get(kStorage).Header("ETag"), etag);
    // The same tree served anew gives the same ETags.
    Serve("short");
    EXPECT_EQ(Get(kSystem).Header("ETag"), etag);

    const emulator::HttpResponse cached =
        Send("GET", kSystem, "", {{"Authorization", kBasic}, {"If-None-Match", etag}});
    EXPECT_EQ(cached.status, 304);
    EXPECT_TRUE(cached.body.empty());
    EXPECT_EQ(cached.Header("ETag"), etag);
    EXPECT_EQ(
        Send("GET", kSystem, "", {{"Authorization", kBasic}, {"If-None-Match", "\"x\""}}).status,
        200);
}

TEST_F(MockupReadTest, EverythingButRootAndLoginNeedsAuthentication) {
    for (const Headers& headers : {Headers{}, Headers{{"X-Auth-Token", "not-a-token"}},
                                   Headers{{"Authorization", "Basic bm9jb2xvbg=="}}}) { // "nocolon"
        const emulator::HttpResponse response = Send("GET", kSystem, "", headers);
        EXPECT_EQ(response.status, 401);
        EXPECT_EQ(response.Header("WWW-Authenticate"), "Basic realm=\"raidcfg-bmc\"");
        EXPECT_FALSE(MessageId(response).empty());
        EXPECT_EQ(response.Header("OData-Version"), "4.0");
    }
    EXPECT_EQ(MessageId(Send("GET", kSystem, "", {})), "Base.1.8.NoValidSession");
    EXPECT_EQ(Send("GET", "/redfish", "", {}).status, 200);
}

TEST_F(MockupReadTest, AnyCredentialsPassWithoutAGivenUser) {
    // "nobody:anything"
    EXPECT_EQ(Send("GET", kSystem, "", {{"Authorization", "Basic bm9ib2R5OmFueXRoaW5n"}}).status,
              200);
    EXPECT_EQ(Get(kSystem).status, 200);
    const emulator::HttpResponse login = Send("POST", "/redfish/v1/SessionService/Sessions",
                                              R"({"UserName": "nobody", "Password": ""})", {});
    EXPECT_EQ(login.status, 201);
}

TEST_F(MockupReadTest, GivenUserAndPasswordAreTheOnlyOnesLetIn) {
    Serve("short", emulator::MockupService::Credentials{"admin", "secret"});
    EXPECT_EQ(Get(kSystem).status, 200);
    const emulator::HttpResponse refused =
        Send("GET", kSystem, "", {{"Authorization", "Basic bm9ib2R5OmFueXRoaW5n"}});
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(MessageId(refused), "Base.1.8.ResourceAtUriUnauthorized");
    const std::string sessions = "/redfish/v1/SessionService/Sessions";
    EXPECT_EQ(Send("POST", sessions, R"({"UserName": "admin", "Password": "wrong"})", {}).status,
              401);
    EXPECT_EQ(Send("POST", sessions, R"({"UserName": "admin", "Password": "secret"})", {}).status,
              201);
}

TEST_F(MockupReadTest, SessionLoginListAndLogout) {
    const std::string sessions = "/redfish/v1/SessionService/Sessions";
    const emulator::HttpResponse login =
        Send("POST", sessions, R"({"UserName": "operator", "Password": "pw"})", {});
    ASSERT_EQ(login.status, 201);
    const std::string token = login.Header("X-Auth-Token");
    const std::string location = login.Header("Location");
    ASSERT_FALSE(token.empty());
    ASSERT_EQ(location.rfind(sessions + "/", 0), 0U) << location;
    const json session = Body(login);
    EXPECT_EQ(session["@odata.id"], location);
    EXPECT_EQ(session["UserName"], "operator");
    EXPECT_EQ(session["@odata.type"], "#Session.v1_6_0.Session");
    EXPECT_FALSE(session.contains("Password"));

    const Headers with_token{{"X-Auth-Token", token}};
    EXPECT_EQ(Send("GET", kSystem, "", with_token).status, 200);
    const json listed = Body(Send("GET", sessions, "", with_token));
    EXPECT_EQ(listed["Members@odata.count"], 1);
    EXPECT_EQ(listed["Members"][0]["@odata.id"], location);
    EXPECT_EQ(listed["Name"], "Session Collection"); // the recorded collection, with the session
    EXPECT_EQ(Body(Send("GET", location, "", with_token)), session);

    EXPECT_EQ(Send("DELETE", location, "", with_token).status, 204);
    EXPECT_EQ(Send("GET", kSystem, "", with_token).status, 401);
    EXPECT_EQ(GetJson(sessions)["Members@odata.count"], 0);
    EXPECT_EQ(Delete(location).status, 404);
}

TEST_F(MockupReadTest, LoginWithoutCredentialsIsABadRequest) {
    const std::string sessions = "/redfish/v1/SessionService/Sessions";
    const emulator::HttpResponse missing = Send("POST", sessions, R"({"UserName": "a"})", {});
    EXPECT_EQ(missing.status, 400);
    EXPECT_EQ(MessageId(missing), "Base.1.8.PropertyMissing");
    const emulator::HttpResponse malformed = Send("POST", sessions, "UserName=a", {});
    EXPECT_EQ(malformed.status, 400);
    EXPECT_EQ(MessageId(malformed), "Base.1.8.MalformedJSON");
}

TEST_F(MockupReadTest, LoginGoesToTheSessionsOfTheRootLinks) {
    Serve("long"); // its root has no Links.Sessions: the usual place
    const emulator::HttpResponse login = Send("POST", "/redfish/v1/SessionService/Sessions/",
                                              R"({"UserName": "a", "Password": "b"})", {});
    EXPECT_EQ(login.status, 201);
    EXPECT_EQ(
        Send("GET", "/redfish/v1/Systems/1", "", {{"X-Auth-Token", login.Header("X-Auth-Token")}})
            .status,
        200);
}

TEST_F(MockupReadTest, ExpandOneLevelReplacesReferencesOutsideLinks) {
    const json expanded = GetJson(std::string(kStorage) + "?$expand=.");
    EXPECT_EQ(expanded["Drives"][0],
              Recorded("short", "Systems/Sys.1/Storage/RAIDIntegrated/Drives/Disk-1-0/index.json"));
    EXPECT_EQ(expanded["Volumes"]["Name"], "Volume Collection");
    // One level: the members of the expanded collection stay references.
    EXPECT_EQ(expanded["Volumes"]["Members"][0],
              (json{{"@odata.id", std::string(kVolumes) + "/1"}}));
    // The ETag is the resource's own.
    EXPECT_EQ(Get(std::string(kStorage) + "?$expand=.").Header("ETag"),
              Get(kStorage).Header("ETag"));
    // Percent-encoded, as clients send it.
    EXPECT_EQ(GetJson(std::string(kStorage) + "?%24expand=%2E"), expanded);
}

TEST_F(MockupReadTest, ExpandTwoLevelsReachesTheMembersOfCollections) {
    const json expanded = GetJson(std::string(kStorage) + "?$expand=.($levels=2)");
    const json& volume = expanded["Volumes"]["Members"][0];
    EXPECT_EQ(volume["Id"], "1");
    EXPECT_EQ(volume["RAIDType"], "RAID1");
    // "." leaves Links alone; "*" follows them too; "~" follows only them.
    EXPECT_EQ(expanded["Drives"][0]["Links"]["Volumes"][0].size(), 1U);
    const json all = GetJson(std::string(kStorage) + "?$expand=*($levels=2)");
    EXPECT_EQ(all["Drives"][0]["Links"]["Volumes"][0]["Id"], "1");
    const json links = GetJson(std::string(kSystem) + "?$expand=~");
    EXPECT_EQ(links["Links"]["ManagedBy"][0]["Id"], "BMC");
    EXPECT_EQ(links["Storage"].size(), 1U);
}

TEST_F(MockupReadTest, ExpandIsAnsweredNotImplementedWhenTheRootDoesNotOfferIt) {
    Serve("long");
    const emulator::HttpResponse response = Get("/redfish/v1/Systems?$expand=.");
    EXPECT_EQ(response.status, 501);
    EXPECT_EQ(MessageId(response), "Base.1.8.QueryNotSupported");
}

TEST_F(MockupReadTest, AQueryParameterTheServiceDoesNotImplementIsNotImplemented) {
    const emulator::HttpResponse response = Get("/redfish/v1/Systems?$select=Name");
    EXPECT_EQ(response.status, 501);
    EXPECT_EQ(MessageId(response), "Base.1.8.QueryNotSupported");
    EXPECT_EQ(Get("/redfish/v1/Systems?$top=1&$expand=.").status, 501);
}

TEST_F(MockupReadTest, AnOtherODataVersionIsAPreconditionFailure) {
    EXPECT_EQ(Send("GET", "/redfish/v1", "", {{"OData-Version", "4.1"}}).status, 412);
    EXPECT_EQ(Send("GET", "/redfish/v1", "", {{"OData-Version", "4.0"}}).status, 200);
}

TEST_F(MockupReadTest, BadExpandValueIsABadRequest) {
    const emulator::HttpResponse response = Get(std::string(kStorage) + "?$expand=Drives");
    EXPECT_EQ(response.status, 400);
    EXPECT_EQ(MessageId(response), "Base.1.8.QueryParameterValueFormatError");
}

TEST_F(MockupReadTest, AnonymousServiceRootIsNotExpanded) {
    const json root = Body(Send("GET", "/redfish/v1?$expand=.", "", {}));
    EXPECT_EQ(root, Recorded("short", "index.json"));
    const json expanded = GetJson("/redfish/v1?$expand=.");
    EXPECT_EQ(expanded["Systems"]["Name"], "Computer System Collection");
}

TEST_F(MockupReadTest, RecordedHeadersGoWithGetAndHead) {
    Serve("long");
    for (const char* method : {"GET", "HEAD"}) {
        const emulator::HttpResponse response = Send(method, "/redfish/v1/Systems/1");
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.Header("Allow"), "GET, HEAD, PATCH") << method;
        EXPECT_EQ(response.Header("Cache-Control"), "no-cache") << method;
        // The ETag follows the body as it is now, not as it was recorded.
        EXPECT_NE(response.Header("ETag"), "\"recorded-etag\"");
        EXPECT_EQ(response.Header("ETag").size(), 18U);
    }
    // Where the tree recorded none, what the service would carry out there.
    EXPECT_EQ(Get("/redfish/v1/Systems").Header("Allow"), "GET, HEAD, POST, PATCH, DELETE");
    // Not on other answers.
    const emulator::HttpResponse patched = Patch("/redfish/v1/Systems/1", {{"PowerState", "On"}});
    EXPECT_EQ(patched.status, 200);
    EXPECT_EQ(patched.Header("Allow"), "");
}

} // namespace
} // namespace emulator_test
